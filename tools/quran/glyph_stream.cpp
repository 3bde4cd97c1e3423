#include "glyph_stream.h"

#include <algorithm>
#include <string>

namespace quran {

void GlyphStream::addAyah(const std::vector<ShapedWord>& words, std::string* problem) {
    if (words.empty()) bytes_.push_back(10);
    for (size_t w = 0; w < words.size(); ++w) {
        for (const ShapedLetter& letter : words[w]) {
            bytes_.push_back(1);
            bytes_.push_back(uint8_t(sheet_.code(letter.glyph)));
            bytes_.push_back(uint8_t(letter.colour));
            for (const ShapedMark& mark : letter.marks) {
                int dx = 0, dy = 0;
                sheet_.markOffset(letter, mark, set_, dx, dy);
                if (dx < -150 || dx > 105 || dy < -150 || dy > 105) {
                    if (problem)
                        *problem += sheet_.glyph(mark.glyph).name + " at " + std::to_string(dx) + "," +
                                    std::to_string(dy) + " on " + sheet_.glyph(letter.glyph).name + "; ";
                    dx = std::clamp(dx, -150, 105);
                    dy = std::clamp(dy, -150, 105);
                }
                bytes_.push_back(2);
                bytes_.push_back(uint8_t(sheet_.code(mark.glyph)));
                bytes_.push_back(uint8_t(mark.colour));
                bytes_.push_back(uint8_t(dx + 150));
                bytes_.push_back(uint8_t(dy + 150));
            }
        }
        bytes_.push_back(w + 1 == words.size() ? 10 : 32);
    }
}

MarkPlacements::MarkPlacements(const Shaper& shaper) : shaper_(shaper), bytes_{'V', 'M', 'P', '1'} {
    put(shaper.unitsPerEm());
}

void MarkPlacements::put(int value) {
    bytes_.push_back(uint8_t(value & 0xFF));
    bytes_.push_back(uint8_t((value >> 8) & 0xFF));
}

void MarkPlacements::addAyah(const std::vector<ShapedWord>& words) {
    int count = 0;
    for (const ShapedWord& w : words)
        for (const ShapedLetter& l : w) count += int(l.marks.size());
    put(count);
    for (const ShapedWord& w : words)
        for (const ShapedLetter& l : w)
            for (const ShapedMark& m : l.marks) {
                InkBox box = shaper_.inkBox(m);
                for (int v : {box.left, box.bottom, box.right, box.top}) put(std::clamp(v, -32768, 32767));
            }
}

}  // namespace quran
