#include "quran/MushafNavigation.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "quran/MushafPages.h"
#include "quran/QuranTables.h"

namespace mushaf {

int pageOf(AyahRef ayah) {
    const AyahRef* begin = std::begin(kMushafPageStarts);
    const AyahRef* after = std::upper_bound(begin, std::end(kMushafPageStarts), ayah);
    return after == begin ? 1 : static_cast<int>(after - begin);
}

AyahRef pageStart(int page) { return kMushafPageStarts[std::clamp(page, 1, kMushafPageCount) - 1]; }

AyahRef pageEnd(int page) {
    if (page >= kMushafPageCount) return {quran_tables::kSurahCount, quran_tables::kAyahCounts[quran_tables::kSurahCount - 1]};
    const AyahRef next = pageStart(page + 1);
    if (next.ayah > 1) return {next.surah, next.ayah - 1};
    return {next.surah - 1, quran_tables::kAyahCounts[next.surah - 2]};
}

AyahRef juzStart(int juz) { return quran_tables::kJuzStarts[std::clamp(juz, 1, kJuzCount) - 1]; }

int juzOf(AyahRef ayah) {
    const AyahRef* begin = std::begin(quran_tables::kJuzStarts);
    const AyahRef* after = std::upper_bound(begin, std::end(quran_tables::kJuzStarts), ayah);
    return after == begin ? 1 : static_cast<int>(after - begin);
}

int juzFirstPage(int juz) { return pageOf(juzStart(juz)); }

int juzLastPage(int juz) {
    if (juz >= kJuzCount) return kMushafPageCount;
    const AyahRef next = juzStart(juz + 1);
    const int page = pageOf(next);
    // A juz that begins at the top of a page leaves the page before to the juz before it.
    return pageStart(page) == next ? page - 1 : page;
}

std::optional<Place> parsePlace(const std::string& query) {
    std::string s;
    for (char c : query) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t digits = s.find_first_of("0123456789");
    const std::size_t end = s.find_last_not_of(" \t");
    if (digits == std::string::npos || end - digits + 1 > 3) return std::nullopt;
    const std::string number = s.substr(digits, end - digits + 1);
    if (number.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    std::string word;
    for (char c : s.substr(0, digits))
        if (c != ' ' && c != '\t') word += c;
    if (!word.empty() && word.back() == '.') word.pop_back();
    // The apostrophe of "juz'" in its plain and typographic forms.
    for (const char* apostrophe : {"'", "\xE2\x80\x99", "\xCA\xBE", "\xCA\xBC"})
        if (word.size() > 3 && word.ends_with(apostrophe)) word.erase(word.size() - std::char_traits<char>::length(apostrophe));
    Place place;
    place.number = std::stoi(number);
    if (word == "page" || word == "halaman" || word == "hal" || word == "hlm") place.kind = Place::kPage;
    else if (word == "juz" || word == "jus") place.kind = Place::kJuz;
    else return std::nullopt;
    return place;
}

bool isValid(const Place& place) {
    return place.number >= 1 && place.number <= (place.kind == Place::kPage ? kMushafPageCount : kJuzCount);
}

AyahRef startOf(const Place& place) { return place.kind == Place::kPage ? pageStart(place.number) : juzStart(place.number); }

}  // namespace mushaf
