#include "tajwid.h"

#include <string_view>

namespace quran {

namespace {

using namespace tajwid;

struct Pos {
    int word = -1, letter = -1;
    bool valid() const { return word >= 0; }
};

const std::u32string kIkhfaLetters = U"\u062A\u062B\u062C\u062F\u0630\u0632\u0633\u0634\u0635\u0636\u0637\u0638\u0641\u0642\u0643";
const std::u32string kIdghamGhunnah = U"\u064A\u0646\u0645\u0648";
const std::u32string kIdghamNoGhunnah = U"\u0644\u0631";
const std::u32string kQalqalah = U"\u0642\u0637\u0628\u062C\u062F";
const std::u32string kSunLetters = U"\u062A\u062B\u062F\u0630\u0631\u0632\u0633\u0634\u0635\u0636\u0637\u0638\u0644\u0646";
const std::u32string kOpenTanween = U"\u08F0\u08F1\u08F2";
const std::u32string kAllTanween = U"\u064B\u064C\u064D\u08F0\u08F1\u08F2";
const std::u32string kFathatan = U"\u064B\u08F0";
const std::u32string kSmallMeems = U"\u06E2\u06ED";
const std::u32string kZeros = U"\u06DF\u06E0";
const std::u32string kMadda = U"\u0653\u06E4";

class Walker {
public:
    explicit Walker(Ayah& a) : ayah(a) {}
    Ayah& ayah;

    Letter& at(Pos p) { return ayah[p.word][p.letter]; }
    bool isArticleLam(Pos p) {
        // ٱل + a sun letter doubled by shadda: the lam is written but not read.
        const Word& w = ayah[p.word];
        if (w[p.letter].c != cp::Lam || !w[p.letter].bare() || p.letter + 1 >= int(w.size())) return false;
        const Letter& next = w[p.letter + 1];
        if (!next.has(cp::Shadda) || kSunLetters.find(next.c) == std::u32string::npos) return false;
        return p.letter >= 1 && (w[p.letter - 1].c == cp::AlefWasla ||
                                 (w[p.letter - 1].c == cp::Lam && p.letter == 1));
    }
    bool silent(Pos p) {
        Letter& l = at(p);
        if (l.hasAnyOf(kZeros)) return true;
        if (l.c == cp::AlefWasla && (p.word > 0 || p.letter > 0)) return true;
        if (isArticleLam(p)) return true;
        return false;
    }
    // A letter that is only the seat of a lengthened vowel or of nothing read: the
    // alef after fathatan, the tatweel, small waw and small yeh.
    bool carrierOnly(Pos p, Pos prev) {
        Letter& l = at(p);
        if (l.c == cp::Tatweel || l.c == cp::SmallWaw || l.c == cp::SmallYeh) return true;
        if ((l.c == cp::Alef || l.c == cp::AlefMaksura) && l.marks.empty() && prev.valid() &&
            at(prev).hasAnyOf(kFathatan))
            return true;
        return false;
    }
    Pos next(Pos p) {
        Pos q = p;
        if (q.letter + 1 < int(ayah[q.word].size())) { ++q.letter; return q; }
        for (int w = q.word + 1; w < int(ayah.size()); ++w)
            if (!ayah[w].empty()) return {w, 0};
        return {};
    }
    // The next letter that is pronounced as a consonant.
    Pos nextSounded(Pos p) {
        Pos prev = p;
        for (Pos q = next(p); q.valid(); q = next(q)) {
            if (!silent(q) && !carrierOnly(q, prev)) return q;
            prev = q;
        }
        return {};
    }
    bool lastOfAyah(Pos p) {
        // Nothing pronounced follows.
        Pos prev = p;
        for (Pos q = next(p); q.valid(); q = next(q)) {
            if (!silent(q) && !carrierOnly(q, prev)) return false;
            prev = q;
        }
        return true;
    }
};

void paintLetter(Letter& l, int cls) {
    l.colour = cls;
    for (auto& m : l.marks)
        if (!isPauseMark(m.c)) m.colour = cls;
}

void paintMarks(Letter& l, std::u32string_view set, int cls) {
    for (auto& m : l.marks)
        if (set.find(m.c) != std::u32string_view::npos) m.colour = cls;
}

int assimilation(char32_t next) {
    if (next == cp::Beh) return Iqlab;
    if (kIdghamGhunnah.find(next) != std::u32string::npos) return IdghamGhunnah;
    if (kIdghamNoGhunnah.find(next) != std::u32string::npos) return IdghamNoGhunnah;
    if (kIkhfaLetters.find(next) != std::u32string::npos) return Ikhfa;
    return None;
}

}  // namespace

void colourTajwid(Ayah& ayah) {
    for (auto& w : ayah)
        for (auto& l : w) {
            l.colour = 0;
            for (auto& m : l.marks) m.colour = 0;
        }
    Walker walk(ayah);
    for (int wi = 0; wi < int(ayah.size()); ++wi) {
        for (int li = 0; li < int(ayah[wi].size()); ++li) {
            Pos p{wi, li};
            Letter& l = walk.at(p);
            if (walk.silent(p)) {
                paintLetter(l, Silent);
                continue;
            }
            if ((l.c == cp::Noon || l.c == cp::Meem) && l.has(cp::Shadda)) {
                paintLetter(l, Ghunnah);
            } else if (l.c == cp::Noon && l.hasAnyOf(kSmallMeems)) {
                paintLetter(l, Iqlab);
            } else if (l.c == cp::Noon && l.bare()) {
                Pos n = walk.nextSounded(p);
                if (n.valid()) {
                    int cls = assimilation(walk.at(n).c);
                    if (cls != None) paintLetter(l, cls);
                }
            } else if (l.c == cp::Meem && l.bare()) {
                Pos n = walk.nextSounded(p);
                if (n.valid() && walk.at(n).c == cp::Beh) paintLetter(l, Ikhfa);
                else if (n.valid() && walk.at(n).c == cp::Meem) paintLetter(l, IdghamGhunnah);
            } else if (kQalqalah.find(l.c) != std::u32string::npos &&
                       (l.has(cp::Jazm) || walk.lastOfAyah(p))) {
                paintLetter(l, Qalqalah);
            }
            // Tanween: the open forms are merged into or hidden before the next word.
            if (l.hasAnyOf(kSmallMeems) && l.c != cp::Noon) {
                paintMarks(l, kAllTanween, Iqlab);
                paintMarks(l, U"\u064E\u064F\u0650", Iqlab);
                paintMarks(l, kSmallMeems, Iqlab);
            } else if (l.hasAnyOf(kOpenTanween)) {
                Pos n = walk.nextSounded(p);
                if (n.valid()) {
                    int cls = assimilation(walk.at(n).c);
                    if (cls == Iqlab) cls = None;  // iqlab is written with the small meem
                    if (cls != None) paintMarks(l, kOpenTanween, cls);
                }
            }
            if (l.hasAnyOf(kMadda)) {
                // A tatweel only carries the sign; its stroke stays uncoloured.
                if (l.c != cp::Tatweel) l.colour = Madd;
                paintMarks(l, kMadda, Madd);
            }
        }
    }
}

}  // namespace quran
