#pragma once
// Buttons: a normal, a pressed and a disabled picture (plain or scale-9) and a title.
// The pressed picture shows while a finger is down on the button, the disabled one
// while it is not bright (setBright(false)); a missing pressed or disabled picture
// falls back to the normal one. Without a given size the button takes the size of
// its normal picture.
#include <string>

#include "engine/render/label.h"
#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace ve::ui {

class Button : public Widget {
public:
    Button();
    ~Button() override;
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureSource source = TextureSource::Frame);
    const char* typeName() const override { return "Button"; }
    std::string displayedText() const override { return title_ ? title_->getString() : std::string(); }

    // Each is false (and leaves that picture empty) when the picture cannot be found;
    // an empty name removes the picture.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureSource source = TextureSource::Frame);
    bool loadTextureNormal(const std::string& name, TextureSource source = TextureSource::Frame);
    bool loadTexturePressed(const std::string& name, TextureSource source = TextureSource::Frame);
    bool loadTextureDisabled(const std::string& name, TextureSource source = TextureSource::Frame);
    const std::string& getNormalTexture() const { return normal_.name(); }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return normal_.isScale9(); }
    void setCapInsets(const Rect& insets);

    void setTitleText(const std::string& text);
    // The title fitted into a box (ve::TextBox, see Label::setStringFitted); the size used.
    float setTitleFitted(const std::string& text, float size, const TextBox& box);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& c);
    const Color3B& getTitleColor() const { return titleColor_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const;

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;

protected:
    Widget* createCloneInstance() const override { return Button::create(); }
    void copyProperties(const Widget* from) override;
    Picture& shownPicture();
    ve::Label* title();

    Picture normal_, pressed_, disabled_;
    RefPtr<ve::Label> title_;
    Color3B titleColor_{255, 255, 255};
};

// Every button in the tree under root (root included) reports its touches to listener;
// those with a title take the font.
void wireButtons(Node* root, const std::string& font, const Widget::TouchListener& listener);

}  // namespace ve::ui
