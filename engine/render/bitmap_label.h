#pragma once
// Bitmap-font labels: text drawn from the glyph pictures of an AngelCode BMFont
// text-format .fnt file and its page images, tinted by the node's colour.
//
// Lines break at "\n" and, with a width, between words (a word wider than the width
// is broken between characters). Content size: the width (when given) or the widest
// line, by lines × the font's line height. A character the font lacks is drawn once from
// the TrueType fonts (the default font and its fallbacks, see Fonts::chain) at the size
// whose ascent is the font's base, in the font's ink, and kept with the font.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/label.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace ve {

// A parsed .fnt file.
struct BitmapFont {
    struct Glyph {
        Rect rect;  // in the page image, pixels from the top-left
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };
    float lineHeight = 0, base = 0;
    std::map<uint32_t, Glyph> glyphs;
    std::map<std::pair<uint32_t, uint32_t>, float> kerning;
    std::vector<RefPtr<Texture>> pages;

    // Parses the text format; `dir` is where page files are looked up. Nothing on error.
    static std::shared_ptr<BitmapFont> parse(const std::string& text, const std::string& dir, std::string* error);
    // Loaded fonts are shared; null with one log line naming the file when it cannot be read.
    static std::shared_ptr<BitmapFont> load(const std::string& fntFile);
    static void purgeCache();
    // Adds a glyph drawn from the TrueType fonts for each character of the text the font
    // lacks (controls and line breaks aside), each on a page of its own.
    void drawMissing(const std::vector<uint32_t>& text);

private:
    std::map<uint32_t, bool> tried_;  // characters already looked for in the TrueType fonts
    float trueTypeSize_ = 0;
    bool inkKnown_ = false;
    uint8_t ink_[3] = {255, 255, 255};
};

class LabelBMFont : public Node {
public:
    LabelBMFont();
    static LabelBMFont* create();
    static LabelBMFont* create(const std::string& text, const std::string& fntFile, float width = 0,
                               TextHAlignment alignment = TextHAlignment::Left);
    const char* typeName() const override { return "LabelBMFont"; }
    std::string displayedText() const override { return text_; }

    bool initWithString(const std::string& text, const std::string& fntFile, float width = 0,
                        TextHAlignment alignment = TextHAlignment::Left);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setWidth(float width);
    void setAlignment(TextHAlignment a);
    size_t lineCount() const { return lines_; }

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;

private:
    struct Placed { Rect local; Rect source; int page; };
    void layout();
    std::string text_;
    std::string fntFile_;
    float width_ = 0;
    TextHAlignment align_ = TextHAlignment::Left;
    std::shared_ptr<BitmapFont> font_;
    std::vector<Placed> placed_;
    size_t lines_ = 0;
};

// Decodes UTF-8 into code points (a malformed byte reads as U+FFFD).
std::vector<uint32_t> decodeUtf8(const std::string& text);
// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, uint32_t c);

}  // namespace ve
