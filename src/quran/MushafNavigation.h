#pragma once
// Places in the 604-page Madinah mushaf and its 30 juz: the page of an ayah, where a
// page or a juz begins, the pages a juz spans, and the menu search's page and juz
// queries ("page 50", "halaman 50", "hal. 50", "juz 30").
#include <optional>
#include <string>

#include "quran/QuranEntities.h"

namespace mushaf {

constexpr int kJuzCount = 30;

// The page (1..604) holding the ayah: the last page whose first ayah is at or before it.
int pageOf(AyahRef ayah);
// The first ayah printed on page 1..604.
AyahRef pageStart(int page);
// The last ayah printed on page 1..604 (the ayah before the next page's first).
AyahRef pageEnd(int page);
// The first ayah of juz 1..30.
AyahRef juzStart(int juz);
// The juz (1..30) holding the ayah.
int juzOf(AyahRef ayah);
// The first and the last page that juz 1..30 touches.
int juzFirstPage(int juz);
int juzLastPage(int juz);

struct Place {
    enum Kind { kPage, kJuz } kind = kPage;
    int number = 0;  // the page or the juz asked for (not range-checked)
};
// A query of a word for page ("page", "halaman", "hal", "hlm", each with or without a
// full stop) or for juz ("juz", "juz'", "jus"), then a number; case and spaces do not
// count, and the word may stick to the number ("hal.50", "juz30"). Anything else: none.
std::optional<Place> parsePlace(const std::string& query);
// The place is in the mushaf (page 1..604, juz 1..30).
bool isValid(const Place& place);
// The first ayah of a valid place.
AyahRef startOf(const Place& place);

}  // namespace mushaf
