#pragma once
// Image views: one picture (plain or scale-9) filling the widget, tinted by its
// colour. Without a given size the view takes the size of its picture, also when the
// picture is changed.
#include <string>

#include "engine/ui/picture.h"
#include "engine/ui/widget.h"

namespace ve::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureSource source = TextureSource::Frame);
    const char* typeName() const override { return "ImageView"; }

    // False (and no picture) when it cannot be found.
    bool loadTexture(const std::string& name, TextureSource source = TextureSource::Frame);
    const std::string& getTextureName() const { return picture_.name(); }
    void setScale9Enabled(bool on) { picture_.setScale9(on); }
    bool isScale9Enabled() const { return picture_.isScale9(); }
    void setCapInsets(const Rect& insets) { picture_.setCapInsets(insets); }

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;

protected:
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copyProperties(const Widget* from) override;
    Picture picture_;
};

}  // namespace ve::ui
