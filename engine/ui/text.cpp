#include "engine/ui/text.h"

namespace ve::ui {

Text::Text() : label_(ve::Label::create()) {
    label_->setDrawnBy(this);
    label_->setAnchorPoint({0.5f, 0.5f});
    label_->setFontSize(20);
    fit();
}

Text::~Text() { label_->setDrawnBy(nullptr); }  // a holder of the label outlives this widget

Text* Text::create() { return makeAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float size) {
    Text* t = create();
    t->label_->setFontName(font);
    t->label_->setFontSize(size);
    t->setString(text);
    return t;
}

void Text::fit() {
    Size s = label_->getContentSize();
    Node::setContentSize(s);
}

void Text::setString(const std::string& text) { label_->setString(text); fit(); }
float Text::setStringFitted(const std::string& text, float size, const TextBox& box) {
    const float used = label_->setStringFitted(text, size, box);
    fit();
    return used;
}
void Text::setFontName(const std::string& font) { label_->setFontName(font); fit(); }
void Text::setFontSize(float size) { label_->setFontSize(size); fit(); }
void Text::setTextAreaSize(const Size& s) { label_->setDimensions(s); fit(); }
void Text::setTextHorizontalAlignment(TextHAlignment a) { label_->setHorizontalAlignment(a); fit(); }
void Text::setTextVerticalAlignment(TextVAlignment a) { label_->setVerticalAlignment(a); fit(); }

void Text::draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) {
    label_->setPosition(size_.width / 2, size_.height / 2);
    label_->setColor(color_);
    label_->visit(renderer, toPixels, opacity);
}

void Text::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    const ve::Label* l = static_cast<const Text*>(from)->label_.get();
    label_->setFontName(l->getFontName());
    label_->setFontSize(l->getFontSize());
    label_->setDimensions(l->getDimensions());
    label_->setHorizontalAlignment(l->getHorizontalAlignment());
    label_->setVerticalAlignment(l->getVerticalAlignment());
    label_->setString(l->getString());
    fit();
}

void setFontOfLabels(Node* root, const std::string& font) {
    if (!root) return;
    root->forEachInTree([&](Node* n) {
        if (auto* t = dynamic_cast<Text*>(n)) t->setFontName(font);
    });
}

}  // namespace ve::ui
