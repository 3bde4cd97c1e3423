#pragma once
// The glyph sheet: one picture per glyph code, white on transparent, cut from the
// Quran font. Letters share one box height with the baseline at a fixed distance
// below the box top, and the box is exactly as wide as the letter's advance, so that
// letters laid right to left edge to edge join as the font joins them; ink outside the
// box travels in the frame's inkOffset. Marks are cut tight around their ink.
#include <map>
#include <string>
#include <vector>

#include "engine/image/image.h"
#include "shaper.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace quran {

// Sizes of the sheet, in design units at zoom 1 (one unit is one pixel of the sheet).
struct GlyphScale {
    static constexpr int Em = 60;         // the font's em
    static constexpr int BoxTop = 57;     // baseline below the top of a letter's box
    static constexpr int BoxHeight = 96;  // a letter box's height
};

// Codes with a meaning of their own.
namespace codes {
constexpr int AlefFinal = 62;       // ـا : with a madda the next letter keeps 10 units of room...
constexpr int NoRoomAfterMadda = 164;  // ... unless it is this: a medial beh, which never follows a final alef
constexpr int WawIsolated = 175;    // و with the rounded zero (244): 2 units of room after it
constexpr int AlefWasla = 176;      // ٱ never carries a madda: the 10-unit rule never fires on it
constexpr int RoundedZero = 244;
constexpr int Maddah = 251;
// Pause marks: the waqaf code list, and nothing else.
const std::vector<int>& pauseCodes();
constexpr int Unused = 73;          // "contains mark 73" holds for every letter: left unassigned
}  // namespace codes

struct SheetGlyph {
    unsigned glyph = 0;
    std::string name;
    bool mark = false;
    std::u32string text;    // the characters the glyph writes; empty for a joining stroke the font adds
    long uses = 0;
    int code = 0;
    ve::Image picture;
    int boxWidth = 0;       // letters: the advance in units
    int left = 0, top = 0;  // picture's top-left relative to the glyph origin (units, y up)
};

class GlyphSheet {
public:
    explicit GlyphSheet(const Shaper& shaper);
    ~GlyphSheet();

    // Counts the glyphs of a shaped word and the characters each stands for.
    void add(const ShapedWord& word);
    // Gives every glyph without a code its code. Codes given by an earlier call never
    // move; glyphs added since then take the free codes of 32..255 in the same order.
    bool assignCodes(std::string* error);
    bool render(std::string* error);

    int code(unsigned glyph) const;
    const SheetGlyph& glyph(unsigned glyph) const { return glyphs_.at(glyph); }
    // A mark's offset from the top-right corner of its letter's box, in units: to the
    // mark picture's centre (glyph set 0) or to its bottom centre (glyph set 1).
    void markOffset(const ShapedLetter& letter, const ShapedMark& mark, int set, int& dx, int& dy) const;

    bool write(const std::string& pngPath, const std::string& plistPath, std::string* error) const;
    // code, glyph name, kind, characters, uses: one glyph a line, by code.
    std::string codeTable() const;
    std::vector<const SheetGlyph*> byCode() const;

private:
    const Shaper& shaper_;
    std::map<unsigned, SheetGlyph> glyphs_;
    std::map<unsigned, std::map<std::u32string, long>> texts_;  // glyph -> characters seen -> uses
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace quran
