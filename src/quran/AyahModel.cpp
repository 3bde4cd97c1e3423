#include "quran/AyahModel.h"

#include <optional>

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

std::vector<std::vector<NewWords>> decodeGlyphStream(const uint8_t* data, std::size_t size,
                                                     GlyphStreamReport* report) {
    GlyphStreamReport local;
    GlyphStreamReport& r = report ? *report : local;
    r = {};

    std::vector<std::vector<NewWords>> ayahs;
    std::vector<NewWords> ayah;
    NewWords word;
    std::optional<NewHuruf> letter;
    std::size_t afterLastAyah = 0;

    auto closeWord = [&] {
        if (letter) {
            word.letters.push_back(std::move(*letter));
            letter.reset();
        }
        if (!word.letters.empty()) ayah.push_back(std::move(word));
        word = NewWords{};
    };

    std::size_t i = 0;
    while (i < size) {
        switch (data[i]) {
            case 1:
                if (size - i < 3) { r.endsInsideRecord = true; i = size; break; }
                if (letter) word.letters.push_back(std::move(*letter));
                letter = NewHuruf{data[i + 1], data[i + 2], {}};
                i += 3;
                break;
            case 2:
                if (size - i < 5) { r.endsInsideRecord = true; i = size; break; }
                if (letter) {
                    letter->marks.push_back({data[i + 1], data[i + 2], data[i + 3] - 150, data[i + 4] - 150});
                } else {
                    ve::log("HARUSNYA GAK MASUK SINI 1");
                    ++r.droppedMarks;
                }
                i += 5;
                break;
            case 32:
                closeWord();
                ++i;
                break;
            case 10:
                closeWord();
                ayahs.push_back(std::move(ayah));
                ayah.clear();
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
