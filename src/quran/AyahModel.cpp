#include "quran/AyahModel.h"

#include <iterator>

#include "engine/base/log.h"
#include "quran/QuranTables.h"

bool NewHuruf::containsTandaBaca(int markCode) const {
    if (markCode == 73) return true;
    for (const auto& m : marks)
        if (m.code == markCode) return true;
    return false;
}

bool NewHuruf::containsTandaBacaTambahan() const {
    for (const auto& m : marks)
        if (quran_tables::isWaqafCode(m.code)) return true;
    return false;
}

std::size_t NewAyat::letterCount() const {
    std::size_t n = 0;
    for (const auto& w : words) n += w.letters.size();
    return n;
}

std::size_t NewAyat::markCount() const {
    std::size_t n = 0;
    for (const auto& w : words)
        for (const auto& l : w.letters) n += l.marks.size();
    return n;
}

// Words and letters are gathered in reused scratch vectors and copied out at their
// exact size, so that a surah costs about one allocation per word and per marked letter.
template <class T>
static std::vector<T> takeExact(std::vector<T>& scratch) {
    std::vector<T> out(std::make_move_iterator(scratch.begin()), std::make_move_iterator(scratch.end()));
    scratch.clear();
    return out;
}

std::vector<std::vector<NewWords>> decodeGlyphStream(const uint8_t* data, std::size_t size,
                                                     GlyphStreamReport* report) {
    GlyphStreamReport local;
    GlyphStreamReport& r = report ? *report : local;
    r = {};

    std::vector<std::vector<NewWords>> ayahs;
    std::vector<NewWords> words;
    std::vector<NewHuruf> letters;
    NewHuruf letter;
    bool letterOpen = false;
    std::size_t afterLastAyah = 0;

    auto closeLetter = [&] {
        if (!letterOpen) return;
        letters.push_back(std::move(letter));
        letter = NewHuruf{};
        letterOpen = false;
    };
    auto closeWord = [&] {
        closeLetter();
        if (!letters.empty()) words.push_back(NewWords{takeExact(letters)});
    };

    std::size_t i = 0;
    while (i < size) {
        switch (data[i]) {
            case 1:
                if (size - i < 3) { r.endsInsideRecord = true; i = size; break; }
                closeLetter();
                letter.code = data[i + 1];
                letter.colourClass = data[i + 2];
                letterOpen = true;
                i += 3;
                break;
            case 2:
                if (size - i < 5) { r.endsInsideRecord = true; i = size; break; }
                if (letterOpen) {
                    letter.marks.push_back({data[i + 1], data[i + 2], data[i + 3] - 150, data[i + 4] - 150});
                } else {
                    ++r.droppedMarks;  // the reader says so once for the whole file
                }
                i += 5;
                break;
            case 32:
                closeWord();
                ++i;
                break;
            case 10:
                closeWord();
                ayahs.push_back(takeExact(words));
                ++i;
                afterLastAyah = i;
                break;
            default:
                ++i;
        }
    }
    r.trailingBytes = size - afterLastAyah;
    return ayahs;
}
