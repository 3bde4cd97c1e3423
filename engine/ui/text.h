#pragma once
// Text labels as widgets: the engine's TrueType label (font path or alias, size,
// colour, wrap width, alignment) centred in the widget, whose size follows the text.
#include <string>

#include "engine/render/label.h"
#include "engine/ui/widget.h"

namespace ve::ui {

class Text : public Widget {
public:
    Text();
    ~Text() override;
    static Text* create();
    static Text* create(const std::string& text, const std::string& font, float size);
    const char* typeName() const override { return "Text"; }
    std::string displayedText() const override { return label_->getString(); }

    void setString(const std::string& text);
    void setText(const std::string& text) { setString(text); }
    // The text fitted into a box (ve::TextBox, see Label::setStringFitted); the size used.
    float setStringFitted(const std::string& text, float size, const TextBox& box);
    const std::string& getString() const { return label_->getString(); }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return label_->getFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    // The text colour (the node colour).
    void setTextColor(const Color3B& c) { setColor(c); }
    // Width wraps the text (0: one line per line break); height 0 is as tall as the text.
    void setTextAreaSize(const Size& s);
    const Size& getTextAreaSize() const { return label_->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment a);
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment a);
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    size_t lineCount() const { return label_->lineCount(); }
    // The engine label the widget draws (for measuring).
    ve::Label* label() const { return label_.get(); }

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;

protected:
    Widget* createCloneInstance() const override { return Text::create(); }
    void copyProperties(const Widget* from) override;
    void fit();

    RefPtr<ve::Label> label_;
};

// Every label in the tree under root (root included) takes the font.
void setFontOfLabels(Node* root, const std::string& font);

}  // namespace ve::ui
