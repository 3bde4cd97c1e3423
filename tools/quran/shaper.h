#pragma once
// Shapes Quran words with HarfBuzz into the glyphs of the Quran font: positional forms,
// the lam-alef pairs and the marks' positions, in the font's units (y upward).
// Only what a fixed-width glyph sprite can reproduce is applied: contextual
// alternates other than lam-alef and pair kerning are switched off, so that every
// glyph always has the same picture and advance.
#include <memory>
#include <string>
#include <vector>

#include "arabic_text.h"

struct hb_font_t;

namespace quran {

struct ShapedMark {
    unsigned glyph = 0;
    int colour = 0;
    double x = 0, y = 0;   // mark origin relative to its letter's origin
    std::u32string text;   // the source mark it draws (empty when the font added it)
    int source = -1;       // its place in the word's text (-1 when the font added it)
};

struct ShapedLetter {
    unsigned glyph = 0;
    int colour = 0;
    double advance = 0;
    std::u32string text;   // the source letters it draws (empty for a stroke the font added)
    std::vector<ShapedMark> marks;
};

using ShapedWord = std::vector<ShapedLetter>;

// The character a glyph is named after ("uni0644.init" -> U+0644), 0 when the name
// does not say.
char32_t nominalChar(const std::string& glyphName);

class Shaper {
public:
    Shaper();
    ~Shaper();
    bool open(const std::string& fontPath, std::string* error);
    int unitsPerEm() const { return upem_; }
    // Letters in reading order. A problem the sprite model cannot express (a mark
    // with an advance, a word that starts with a mark, a glyph the font lacks) is
    // reported through `problem`.
    ShapedWord shape(const Word& word, std::string* problem = nullptr) const;
    std::string glyphName(unsigned glyph) const;
    hb_font_t* font() const { return font_; }
    const std::string& path() const { return path_; }

private:
    hb_font_t* parent_ = nullptr;
    hb_font_t* font_ = nullptr;
    int upem_ = 1000;
    std::string path_;
};

}  // namespace quran
