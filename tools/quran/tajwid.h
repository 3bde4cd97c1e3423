#pragma once
// Tajwid colour classes of the letters and marks of one ayah, computed from the
// Madinah spelling of the text (docs/quran-resources.md lists the rules):
//   1 ghunnah          noon or meem with shadda
//   2 ikhfa'           hidden noon (bare noon or open tanween before the fifteen letters)
//                      and hidden meem (bare meem before beh)
//   3 idgham with ghunnah   bare noon or open tanween before yeh, noon, meem, waw;
//                      bare meem before meem
//   4 idgham without ghunnah   bare noon or open tanween before lam or reh
//   5 madd             the madda sign and the letter that carries it
//   6 iqlab            noon or tanween turned into meem before beh (small meem sign)
//   7 qalqalah         qaf, tah, beh, jeem, dal with sukun, or ending the ayah
//   8 written, not read   letters with the rounded or rectangular zero, alef wasla
//                      inside the ayah, the lam of the article before a sun letter
// Class 0 everywhere else.
#include "arabic_text.h"

namespace quran {

namespace tajwid {
enum Class { None = 0, Ghunnah = 1, Ikhfa = 2, IdghamGhunnah = 3, IdghamNoGhunnah = 4, Madd = 5,
             Iqlab = 6, Qalqalah = 7, Silent = 8 };
}

// Fills the colour of every letter and mark of the ayah (overwriting what was there).
void colourTajwid(Ayah& ayah);

}  // namespace quran
