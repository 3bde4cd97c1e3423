#include "engine/ui/image_view.h"

namespace ve::ui {

ImageView* ImageView::create() { return makeAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& name, TextureSource source) {
    ImageView* v = create();
    v->loadTexture(name, source);
    return v;
}

bool ImageView::loadTexture(const std::string& name, TextureSource source) {
    bool ok = picture_.load(name, source);
    adaptSize(picture_.naturalSize());
    return ok;
}

void ImageView::draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) {
    picture_.draw(renderer, toPixels, opacity, color_, size_);
}

void ImageView::copyProperties(const Widget* from) {
    Widget::copyProperties(from);
    picture_ = static_cast<const ImageView*>(from)->picture_;
}

}  // namespace ve::ui
