#include "engine/ui/button.h"

namespace ve::ui {

namespace {
const std::string kNoText;
}

Button::Button() { touchEnabled_ = true; }
Button::~Button() {
    if (title_) title_->setDrawnBy(nullptr);  // a holder of the title outlives this widget
}

Button* Button::create() { return makeAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureSource source) {
    Button* b = create();
    b->loadTextures(normal, pressed, disabled, source);
    return b;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureSource source) {
    bool a = loadTextureNormal(normal, source);
    bool b = loadTexturePressed(pressed, source);
    bool c = loadTextureDisabled(disabled, source);
    return a && b && c;
}

bool Button::loadTextureNormal(const std::string& name, TextureSource source) {
    bool ok = normal_.load(name, source);
    adaptSize(normal_.naturalSize());
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TextureSource source) { return pressed_.load(name, source); }
bool Button::loadTextureDisabled(const std::string& name, TextureSource source) { return disabled_.load(name, source); }

void Button::setScale9Enabled(bool on) {
    normal_.setScale9(on);
    pressed_.setScale9(on);
    disabled_.setScale9(on);
}

void Button::setCapInsets(const Rect& insets) {
    normal_.setCapInsets(insets);
    pressed_.setCapInsets(insets);
    disabled_.setCapInsets(insets);
}

ve::Label* Button::title() {
    if (!title_) {
        title_ = ve::Label::create();
        title_->setDrawnBy(this);
        title_->setAnchorPoint({0.5f, 0.5f});
        title_->setFontSize(20);
    }
    return title_.get();
}

void Button::setTitleText(const std::string& text) { title()->setString(text); }
float Button::setTitleFitted(const std::string& text, float size, const TextBox& box) {
    title()->setHorizontalAlignment(TextHAlignment::Center);
    return title()->setStringFitted(text, size, box);
}
const std::string& Button::getTitleText() const { return title_ ? title_->getString() : kNoText; }
void Button::setTitleColor(const Color3B& c) {
    titleColor_ = c;
    changed();
}
void Button::setTitleFontSize(float size) { title()->setFontSize(size); }
float Button::getTitleFontSize() const { return title_ ? title_->getFontSize() : 20; }
void Button::setTitleFontName(const std::string& font) { title()->setFontName(font); }
const std::string& Button::getTitleFontName() const { return title_ ? title_->getFontName() : kNoText; }

Picture& Button::shownPicture() {
    if (!bright_ && !disabled_.empty()) return disabled_;
    if (bright_ && highlighted_ && !pressed_.empty()) return pressed_;
    return normal_;
}

void Button::draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) {
    shownPicture().draw(renderer, toPixels, opacity, color_, size_);
    if (title_ && !title_->getString().empty()) {
        title_->setPosition(size_.width / 2, size_.height / 2);
        title_->setColor(titleColor_);
        title_->visit(renderer, toPixels, opacity);
    }
}

void Button::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    auto* b = static_cast<const Button*>(from);
    normal_ = b->normal_;
    pressed_ = b->pressed_;
    disabled_ = b->disabled_;
    titleColor_ = b->titleColor_;
    if (b->title_) {
        ve::Label* t = title();
        t->setFontName(b->title_->getFontName());
        t->setFontSize(b->title_->getFontSize());
        t->setString(b->title_->getString());
    }
}

void wireButtons(Node* root, const std::string& font, const Widget::TouchListener& listener) {
    if (!root) return;
    root->forEachInTree([&](Node* n) {
        auto* b = dynamic_cast<Button*>(n);
        if (!b) return;
        if (!b->getTitleText().empty()) b->setTitleFontName(font);
        b->addTouchEventListener(listener);
    });
}

}  // namespace ve::ui
