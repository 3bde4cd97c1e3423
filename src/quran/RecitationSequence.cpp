#include "quran/RecitationSequence.h"

#include <algorithm>

#include "engine/services/user_default.h"
#include "quran/QuranTables.h"

namespace recitation {

RecitationOptions load(int repeatMode) {
    ve::UserDefault& store = ve::UserDefault::instance();
    RecitationOptions o;
    o.repeatMode = repeatMode;
    o.ayahRepeat = std::clamp(store.getInteger("recite.ayah_repeat", 1), 0, 10);
    o.rangeSurah = std::max(0, store.getInteger("recite.range_surah", 0));
    o.rangeFrom = std::max(0, store.getInteger("recite.range_from", 0));
    o.rangeTo = std::max(0, store.getInteger("recite.range_to", 0));
    o.rangeRepeat = std::clamp(store.getInteger("recite.range_repeat", 1), 0, 10);
    o.pauseSeconds = std::clamp(store.getInteger("recite.pause", 0), 0, 10);
    o.continuous = store.getBool("recite.continuous", false);
    return o;
}

void save(const RecitationOptions& o) {
    ve::UserDefault& store = ve::UserDefault::instance();
    store.setInteger("recite.ayah_repeat", o.ayahRepeat);
    store.setInteger("recite.range_surah", o.rangeSurah);
    store.setInteger("recite.range_from", o.rangeFrom);
    store.setInteger("recite.range_to", o.rangeTo);
    store.setInteger("recite.range_repeat", o.rangeRepeat);
    store.setInteger("recite.pause", o.pauseSeconds);
    store.setBool("recite.continuous", o.continuous);
    store.flush();
}

int ayahCount(int surah) {
    return surah >= 1 && surah <= quran_tables::kSurahCount ? quran_tables::kAyahCounts[surah - 1] : 0;
}

bool wantsBismillah(AyahRef a) { return a.ayah == 1 && a.surah != 1 && a.surah != 9; }

bool hasRange(const RecitationOptions& o, int surah) {
    return o.rangeSurah == surah && o.rangeFrom >= 1 && o.rangeFrom <= o.rangeTo && o.rangeTo <= ayahCount(surah);
}

namespace {

// The recital of an ayah reached anew: its bismillah first where it has one.
Recital arrive(AyahRef a, int round, bool withBismillah = true) {
    return {a, withBismillah && wantsBismillah(a), 1, round};
}

}  // namespace

Recital first(AyahRef start, const RecitationOptions& o) {
    if (hasRange(o, start.surah) && (start.ayah < o.rangeFrom || start.ayah > o.rangeTo)) start.ayah = o.rangeFrom;
    const bool plain = start.ayah == 1 && (start.surah == 1 || start.surah == 9);
    return {start, !plain, 1, 1};
}

std::optional<Recital> following(const Recital& r, const RecitationOptions& o) {
    if (r.bismillah) return Recital{r.ayah, false, 1, r.round};
    // The same ayah again.
    if (o.repeatMode == 1 || o.ayahRepeat == 0 || r.play < o.ayahRepeat) return Recital{r.ayah, false, r.play + 1, r.round};
    const int surah = r.ayah.surah;
    if (hasRange(o, surah) && r.ayah.ayah == o.rangeTo) {
        if (o.rangeRepeat != 0 && r.round >= o.rangeRepeat) return std::nullopt;  // the range is done
        return arrive({surah, o.rangeFrom}, r.round + 1);
    }
    if (r.ayah.ayah < ayahCount(surah)) return arrive({surah, r.ayah.ayah + 1}, r.round);
    if (o.repeatMode == 0) return arrive({surah, 1}, r.round);
    if (o.continuous) return arrive({surah % quran_tables::kSurahCount + 1, 1}, 1);
    return std::nullopt;
}

std::optional<Recital> skipForward(const Recital& r, const RecitationOptions& o) {
    if (o.repeatMode == 1) return Recital{r.ayah, false, 1, r.round};
    if (r.ayah.ayah >= ayahCount(r.ayah.surah)) return std::nullopt;
    return Recital{{r.ayah.surah, r.ayah.ayah + 1}, false, 1, r.round};
}

std::optional<Recital> skipBackward(const Recital& r, const RecitationOptions& o) {
    if (o.repeatMode == 1) return Recital{r.ayah, false, 1, r.round};
    if (r.ayah.ayah <= 1) return std::nullopt;
    return Recital{{r.ayah.surah, r.ayah.ayah - 1}, false, 1, r.round};
}

}  // namespace recitation
