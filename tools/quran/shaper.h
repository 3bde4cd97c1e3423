#pragma once
// Shapes Quran words with HarfBuzz into the glyphs of the Quran font: positional forms,
// the lam-alef pairs and the marks' positions, in the font's units (y upward).
// Only what a fixed-width glyph sprite can reproduce is applied: contextual
// alternates other than lam-alef and pair kerning are switched off, so that every
// glyph always has the same picture and advance.
#include <map>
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

// A mark's ink as the font places it: its box relative to its letter's origin, in font
// units, y up.
struct InkBox {
    int left = 0, bottom = 0, right = 0, top = 0;
};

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
    // The size a glyph is drawn at against the font's: kPauseScale for the pause signs, else 1.
    double drawnScale(unsigned glyph) const;
    InkBox inkBox(const ShapedMark& mark) const;
    hb_font_t* font() const { return font_; }
    const std::string& path() const { return path_; }

    // The clear space a pause sign keeps above the ink beneath it, and a mark stacked
    // on another, in ems.
    static constexpr double kPauseGap = 0.06;
    static constexpr double kMarkGap = 0.03;
    // Pause signs sit no lower than this below the font's height for them (the bottom
    // of its full-size sign), so that they keep one line over plain letters.
    static constexpr double kPauseDrop = 1.0 / 3;
    // The room the ayah view keeps after a letter with a pause sign (20 units), in ems.
    static constexpr double kPauseRoom = 1.0 / 3;
    // Two marks of one letter are set over each other when their ink boxes meet in height
    // and share this much of the narrower one's width.
    static constexpr double kStackedShare = 0.6;

    // The font draws the pause signs nearly as tall as its letters; the reader draws
    // them smaller, about its origin, as the printed mushaf does.
    static constexpr double kPauseScale = 0.75;

    struct Ink {
        double left, bottom, right, top;  // font units, y up
    };
    // A glyph's ink at its drawn size, relative to its origin.
    Ink inkOf(unsigned glyph) const;

private:
    bool isPauseSign(unsigned glyph) const;
    // Where the font sets two marks of one letter over each other (a vowel on the hamza
    // of a tatweel, which the font places at the vowel's own height; a madda on the
    // damma or inverted damma), the mark farther from the letter in the text's order is
    // moved on outward (up above the letter, down below it) to clear the nearer one by
    // kMarkGap. Marks the font sets side by side, touching at a corner (a dagger alef
    // against its fatha, the small meem of iqlab beside its damma), stay.
    void stackMarks(const std::vector<Ink>& ink, const std::vector<int>& base, const std::vector<bool>& pause,
                    const std::vector<double>& originX, std::vector<double>& originY) const;
    // The font gives the pause signs no anchor: it draws them at one fixed height, far
    // above the word, for its own wide line spacing, where they would reach into the
    // line above and still meet a tall stack of marks. Each is set kPauseDrop below that
    // height, or higher where it must to rest kPauseGap above the highest ink under it
    // (letters and marks of the word, once stacked); where it only grazes a taller stack
    // on the letter before its own, it first moves left off that stack.
    void restPauseSigns(const std::vector<Ink>& ink, const std::vector<int>& base, const std::vector<bool>& pause,
                        std::vector<double>& originX, std::vector<double>& originY) const;
    hb_font_t* parent_ = nullptr;
    hb_font_t* font_ = nullptr;
    int upem_ = 1000;
    std::string path_;
    mutable std::map<unsigned, bool> pauseSigns_;  // by glyph, filled as met
};

}  // namespace quran
