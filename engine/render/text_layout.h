#pragma once
// Lines of TrueType text laid out for drawing.
//
// Each paragraph (text between "\n") gets its embedding levels from the Unicode
// Bidirectional Algorithm (FriBidi): the paragraph direction comes from its first strong
// letter (left to right when it has none), and the directional controls (LRM, RLM, ALM,
// LRE, RLE, LRO, RLO, PDF, LRI, RLI, FSI, PDI) are honoured and not drawn. Lines are
// wrapped on the logical text (at spaces, a word wider than the line between
// characters); each line is then cut into runs of one level, one font and one script,
// the runs are put in visual order, and HarfBuzz (through SDL2_ttf) shapes each run in
// its direction and script.
//
// Every character is drawn in the first font of the chain that has it: the label's font,
// then the fallback fonts (Fonts::chain). Spaces, combining marks and joiners stay in the
// font of the character before them. A character that no font has is drawn as U+FFFD.
// Emoji (the pictographs from U+1F000 and any character followed by U+FE0F) come from the
// colour emoji font when there is one, in their own colours and scaled to the line; the
// other letters are white, to be tinted by the label.
// Text in the label's font alone, left to right, is one run, drawn as SDL2_ttf draws it.
#include <string>
#include <vector>

#include "engine/image/image.h"

typedef struct _TTF_Font TTF_Font;

namespace ve {

struct TextRun {
    std::string utf8;           // logical order
    int font = 0;               // index into the font chain
    bool rightToLeft = false;
    std::string script;         // ISO 15924 tag the run is shaped in; empty: the font's default
    int width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;  // visual order, left to right
    int width = 0;
};

class TextLayout {
public:
    // `fonts`: the label's font first, then its fallbacks, all at one size (none null).
    explicit TextLayout(std::vector<TTF_Font*> fonts);

    // The lines of the text wrapped at a pixel width (0: no wrap); "\n" always breaks.
    std::vector<TextLine> layout(const std::string& utf8, float width) const;
    // The width of the text laid out on one line.
    int width(const std::string& utf8) const;
    // One line in white with coverage as alpha, its baseline at the label font's ascent
    // plus `*above`: the rows added on top for runs of fallback fonts that reach higher
    // (stacked Vietnamese accents); 0 for text in the label's font alone. The emoji of
    // the line go into `*colour` (as large as the line's picture), which stays empty
    // when there are none.
    Image render(const TextLine& line, int* above, Image* colour) const;
    int lineHeight() const;
    // The label font's ascent in pixels.
    int ascent() const { return fonts_.empty() ? 0 : ascent(0); }

private:
    struct Paragraph;
    Paragraph analyse(const std::vector<uint32_t>& text) const;
    TextLine lineOf(const Paragraph& p, size_t from, size_t to) const;
    int runWidth(const TextRun& run) const;
    int ascent(int font) const;
    std::vector<TTF_Font*> fonts_;
    std::vector<float> scale_;  // 1, or the colour font's bitmaps scaled to the line
    int emoji_ = -1;            // the colour emoji font's index, -1 when none
};

// Whether the paragraph direction of the text (its first strong letter, outside
// isolates) is right to left.
bool paragraphIsRightToLeft(const std::string& utf8);

}  // namespace ve
