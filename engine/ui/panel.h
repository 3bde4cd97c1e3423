#pragma once
// Panels: containers with an optional solid background colour and background picture
// (plain or scale-9), optionally clipping their children to their box. A panel is
// anchored at its bottom-left corner, takes no touches unless switched on, and its
// opacity cascades to what it holds.
#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace ve::ui {

class Panel : public Widget {
public:
    Panel();
    static Panel* create();
    static Panel* create(const Size& size);
    const char* typeName() const override { return "Panel"; }

    // A solid fill under everything (off until a colour is given).
    void setBackgroundColor(const Color3B& c);
    const Color3B& getBackgroundColor() const { return bgColor_; }
    void setBackgroundColorOpacity(uint8_t o) { bgOpacity_ = o; }
    uint8_t getBackgroundColorOpacity() const { return bgOpacity_; }
    void setBackgroundColorEnabled(bool on) { if (on != bgColorOn_) { bgColorOn_ = on; changed(); } }
    bool isBackgroundColorEnabled() const { return bgColorOn_; }

    // A picture stretched over the box; false (and no picture) when it cannot be found.
    bool setBackgroundImage(const std::string& name, TextureSource source = TextureSource::Frame);
    void removeBackgroundImage() { background_.clear(); }
    const std::string& getBackgroundImage() const { return background_.name(); }
    void setBackgroundImageScale9Enabled(bool on) { background_.setScale9(on); }
    void setBackgroundImageCapInsets(const Rect& r) { background_.setCapInsets(r); }

    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }
    bool clipsChildren() const override { return clipping_; }

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;
    void visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) override;

protected:
    Widget* createCloneInstance() const override { return Panel::create(); }
    void copyProperties(const Widget* from) override;

    bool bgColorOn_ = false;
    Color3B bgColor_{255, 255, 255};
    uint8_t bgOpacity_ = 255;
    Picture background_;
    bool clipping_ = false;
};

}  // namespace ve::ui
