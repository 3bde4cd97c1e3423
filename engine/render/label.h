#pragma once
// Text labels: TrueType text drawn in white and tinted by the node's colour.
//
// Without dimensions the content size is the measured text (widest line × lines ×
// line height). With a width the text wraps at it (words, then characters); with a
// height as well the text is placed in that box by the vertical alignment and what
// overflows is cut. Alignment applies per line.
#include <string>

#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace ve {

enum class TextHAlignment { Left, Center, Right };

// A box for outside text (a place name, a caption): the text keeps `size` on one line if
// it fits, else the largest size down to `minSize` at which it fits on one line of
// `width` (and `height`, when not 0), else the largest size at which it fits in
// `maxLines` lines (two lines broken at the most even word gap), else it is cut with
// "…" at `minSize`.
struct TextBox {
    float width = 0;
    float height = 0;
    float minSize = 0;
    int maxLines = 1;
};
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    Label();
    static Label* create();
    static Label* create(const std::string& text, const std::string& font, float size,
                         const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::Left,
                         TextVAlignment v = TextVAlignment::Top);
    const char* typeName() const override { return "Label"; }
    std::string displayedText() const override { return text_; }

    bool initWithString(const std::string& text, const std::string& font, float size,
                        const Size& dimensions = Size(), TextHAlignment h = TextHAlignment::Left,
                        TextVAlignment v = TextVAlignment::Top);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Width 0: no wrap; height 0: as tall as the text.
    void setDimensions(const Size& d);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // Sets the text fitted into the box (see TextBox); the label wraps at box.width
    // afterwards. Returns the size used.
    float setStringFitted(const std::string& text, float size, const TextBox& box);
    // Lines after wrapping (for tests and layout).
    size_t lineCount() const { return lines_; }
    Texture* getTexture() const { return texture_.get(); }
    // The emoji in their own colours (null when the text has none), over the tinted text.
    Texture* getColourTexture() const { return colourTexture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;

protected:
    void rebuild();
    std::string text_;
    std::string font_ = "Arial";
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    RefPtr<Texture> texture_;
    RefPtr<Texture> colourTexture_;  // the emoji, drawn over the tinted text; null when none
    size_t lines_ = 0;
    int headroom_ = 0;  // rows of the picture above the box
    bool building_ = false;
};

}  // namespace ve
