#pragma once
// Mends the punctuation of the Ministry of Religious Affairs' Indonesian translation as the
// quran-kemenag package delivers it (docs/quran-resources.md lists every mend):
// - a closing quotation mark that opens a quotation (at the start of a word: after the
//   start of the ayah, a space or an opening bracket, before a letter, digit or bracket)
//   becomes the opening mark;
// - a table of exact edits, ayah by ayah: brackets opened or closed where the package lost
//   one, quotations closed where the package left them open (or reopened where it closed
//   them early), a quotation inside a quotation written with single marks where the two
//   would close on the same ayah, the full stop at the end of an ayah that had none.
// Every table edit must find its text exactly once: a package whose text has moved fails
// the pipeline instead of being mended in the wrong place.
#include <string>
#include <vector>

#include "source.h"

namespace quran {

// Mends `surahs` (the 114 surahs of the package) in place; the refs ("2:143") of the ayahs
// the opening-mark rule changed go to `opened` when given. False, with the reason, when a
// table edit does not find its text.
bool mendIndonesianPunctuation(std::vector<SourceSurah>& surahs, std::vector<std::string>* opened, std::string* error);

// The opening-mark rule on one text.
std::string openingMarksOpen(const std::string& text);

}  // namespace quran
