#pragma once
// Writes a surah's glyph stream: for each letter a record 1 (code, colour class), for
// each of its marks a record 2 (code, colour class, dx + 150, dy + 150); 32 after
// each word and 10 after each ayah's last word.
#include <cstdint>
#include <vector>

#include "glyph_sheet.h"

namespace quran {

class GlyphStream {
public:
    GlyphStream(const GlyphSheet& sheet, int set) : sheet_(sheet), set_(set) {}
    // Appends one ayah; `problem` collects marks whose offset does not fit a byte.
    void addAyah(const std::vector<ShapedWord>& words, std::string* problem);
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    const GlyphSheet& sheet_;
    int set_;
    std::vector<uint8_t> bytes_;
};

// The shaper's own placement of the marks of a glyph stream, for the verifier: "VMP1",
// the font's units per em (uint16), then for each ayah its mark count (uint16) and, for
// each mark in the stream's order, its ink box relative to its letter's origin in font
// units, y up (left, bottom, right, top; int16 each). All numbers little-endian.
class MarkPlacements {
public:
    explicit MarkPlacements(const Shaper& shaper);
    void addAyah(const std::vector<ShapedWord>& words);
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void put(int value);
    const Shaper& shaper_;
    std::vector<uint8_t> bytes_;
};

}  // namespace quran
