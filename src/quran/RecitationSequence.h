#pragma once
// What the reader's recitation plays next: the bismillah before a surah's first ayah,
// each ayah played N times (or without end), a range of ayahs A–B played M times, the
// whole surah again (repeat mode 0), the current ayah without end (repeat mode 1), or,
// with continuous recitation, the next surah after the last ayah (114 is followed by 1).
// The planner knows nothing of files or timing: the reader asks for the recital that
// follows the current one, queues its file ahead (gapless) and waits the pause between.
#include <optional>

#include "quran/QuranEntities.h"

struct RecitationOptions {
    int repeatMode = 2;      // 0 whole surah again, 1 the current ayah without end, 2 none
    int ayahRepeat = 1;      // each ayah this many times, 1..10; 0 without end
    int rangeSurah = 0;      // the surah of the range; 0: no range
    int rangeFrom = 0;       // the range's first and last ayah
    int rangeTo = 0;
    int rangeRepeat = 1;     // the range this many times, 1..10; 0 without end
    bool continuous = false; // after the surah's last ayah, the next surah
    int pauseSeconds = 0;    // silence between two ayahs (the reader waits it), 0..10
};

struct Recital {
    AyahRef ayah;            // the ayah recited, or the one the bismillah comes before
    bool bismillah = false;  // the bismillah (1:1's file) before `ayah`
    int play = 1;            // which play of the ayah this is, from 1
    int round = 1;           // which round of the range, from 1
    bool operator==(const Recital&) const = default;
};

namespace recitation {

// The stored options (the store keys are in docs/quran-reader.md), values out of range
// taken back into it; the repeat mode is the reader's own setting and is given.
RecitationOptions load(int repeatMode);
void save(const RecitationOptions& options);

// The number of ayahs of surah 1..114.
int ayahCount(int surah);
// An ayah 1 that gets the bismillah first: every surah's but Al-Fatihah's and At-Tawbah's.
bool wantsBismillah(AyahRef ayah);
// Whether the range is in effect for the surah (1 <= from <= to <= its ayahs).
bool hasRange(const RecitationOptions& o, int surah);

// The first recital when playback starts at the ayah (a range moves it inside the
// range); the bismillah comes first except before 1:1 and 9:1.
Recital first(AyahRef start, const RecitationOptions& o);
// What follows the recital; none when playback ends there.
std::optional<Recital> following(const Recital& r, const RecitationOptions& o);
// Next and Prev: the ayah after or before the current one (in repeat mode 1 the same
// ayah again); none when there is none (the surah's end or its start).
std::optional<Recital> skipForward(const Recital& r, const RecitationOptions& o);
std::optional<Recital> skipBackward(const Recital& r, const RecitationOptions& o);

}  // namespace recitation
