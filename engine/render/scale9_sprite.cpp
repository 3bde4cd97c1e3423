#include "engine/render/scale9_sprite.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace ve {

Scale9Sprite::Scale9Sprite() { anchor_ = {0.5f, 0.5f}; }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    auto* s = makeAutoreleased<Scale9Sprite>();
    Texture* t = TextureCache::instance().addImage(file);
    if (t) s->initWithSpriteFrame(SpriteFrame::create(t, Rect(0, 0, t->width(), t->height())), capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frame, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(frame), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = makeAutoreleased<Scale9Sprite>();
    if (frame) s->initWithSpriteFrame(frame, capInsets);
    return s;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    frame_ = frame;
    original_ = frame->getRect().size;
    setCapInsets(capInsets);
    setContentSize(original_);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    changed();
    if (!frame) return;
    Size keep = size_;
    frame_ = frame;
    original_ = frame->getRect().size;
    setCapInsets(Rect());
    setContentSize(keep.width > 0 ? keep : original_);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    changed();
    if (insets.size.width > 0 || insets.size.height > 0) insets_ = insets;
    else if (frame_ && frame_->getCapInsets()) insets_ = *frame_->getCapInsets();
    else insets_ = Rect(original_.width / 3, original_.height / 3, original_.width / 3, original_.height / 3);
    // Keep the centre inside the picture.
    float x = std::clamp(insets_.minX(), 0.0f, original_.width);
    float y = std::clamp(insets_.minY(), 0.0f, original_.height);
    float w = std::clamp(insets_.size.width, 0.0f, original_.width - x);
    float h = std::clamp(insets_.size.height, 0.0f, original_.height - y);
    insets_ = Rect(x, y, w, h);
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& m, uint8_t opacity) {
    if (!frame_ || !frame_->getTexture() || opacity == 0 || size_.width <= 0 || size_.height <= 0) return;
    const Rect src = frame_->getRect();
    // Source column and row edges (picture points; rows from the top).
    const float sx[4] = {0, insets_.minX(), insets_.maxX(), original_.width};
    const float sy[4] = {0, insets_.minY(), insets_.maxY(), original_.height};
    // Destination edges: caps keep their size, shrunk evenly when the node is smaller.
    auto edges = [](const float s[4], float total, float out[4]) {
        float a = s[1], b = s[3] - s[2];
        float caps = a + b;
        if (caps > total && caps > 0) { a = a * total / caps; b = b * total / caps; }
        out[0] = 0; out[1] = a; out[2] = total - b; out[3] = total;
    };
    float dx[4], dyTop[4];
    edges(sx, size_.width, dx);
    edges(sy, size_.height, dyTop);
    Quad quads[9];
    size_t n = 0;
    const Color4B color(color_, opacity);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            float dw = dx[col + 1] - dx[col], dh = dyTop[row + 1] - dyTop[row];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            Rect texRect(src.minX() + sx[col], src.minY() + sy[row], sw, sh);
            // Node space has y up: the top row sits at the top of the box.
            Rect local(dx[col], size_.height - dyTop[row + 1], dw, dh);
            quads[n++] = quadFor(m, local, texRect, color);
        }
    }
    if (n) renderer.drawQuads(frame_->getTexture(), quads, n);
}

}  // namespace ve
