#include "engine/render/sprite.h"

#include "engine/base/log.h"
#include "engine/render/renderer.h"

namespace ve {

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    auto* s = makeAutoreleased<Sprite>();
    s->initWithFile(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = makeAutoreleased<Sprite>();
    s->initWithTexture(TextureCache::instance().addImage(file), rect);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = makeAutoreleased<Sprite>();
    s->initWithTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = makeAutoreleased<Sprite>();
    s->initWithTexture(texture, rect);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = makeAutoreleased<Sprite>();
    s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    auto* s = makeAutoreleased<Sprite>();
    s->initWithSpriteFrameName(name);
    return s;
}

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithFile(const std::string& file) {
    Texture* t = TextureCache::instance().addImage(file);  // logs a missing file
    if (!t) { init(); return false; }
    return initWithTexture(t);
}

bool Sprite::initWithTexture(Texture* texture) {
    return initWithTexture(texture, texture ? Rect(0, 0, texture->width(), texture->height()) : Rect());
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    texture_ = texture;
    setTextureRect(texture ? rect : Rect());
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) { init(); return false; }
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name));
}

void Sprite::setTexture(Texture* texture) {
    if (texture != texture_.get()) changed();
    texture_ = texture;
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!(rect == rect_)) changed();
    rect_ = rect;
    inkOffset_ = {};
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    if (frame->getTexture() != texture_.get() || !(frame->getRect() == rect_) ||
        !(frame->getInkOffset() == inkOffset_)) changed();
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    inkOffset_ = frame->getInkOffset();
    setContentSize(frame->getContentSize());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!f) return false;
    setDisplayFrame(f);
    return true;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->getInkOffset() == inkOffset_;
}

SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::create(texture_.get(), rect_, size_, inkOffset_);
}

bool Sprite::makeQuad(const AffineTransform& m, uint8_t opacity, Quad& out) const {
    if (!texture_ || opacity == 0 || rect_.size.width <= 0 || rect_.size.height <= 0) return false;
    // The picture sits at the ink offset in the content box; a flip mirrors it in the box.
    float x = inkOffset_.x, y = inkOffset_.y;
    if (flipX_) x = size_.width - (inkOffset_.x + rect_.size.width);
    if (flipY_) y = size_.height - (inkOffset_.y + rect_.size.height);
    out = quadFor(m, Rect(x, y, rect_.size.width, rect_.size.height), rect_, Color4B(color_, opacity), flipX_, flipY_);
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& m, uint8_t opacity) {
    Quad q;
    if (makeQuad(m, opacity, q)) renderer.drawQuads(texture_.get(), &q, 1);
}

// ---- batch

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t capacity) {
    auto* b = makeAutoreleased<SpriteBatchNode>();
    b->texture_ = texture;
    b->capacity_ = capacity;
    b->quads_.reserve(capacity);
    return b;
}

void SpriteBatchNode::collect(Node* c, const AffineTransform& parentToPixels, uint8_t parentOpacity,
                              Renderer& renderer) {
    if (!c->isVisible()) return;
    AffineTransform m = parentToPixels.after(c->nodeToParentTransform());
    uint8_t o = static_cast<uint8_t>(unsigned(c->getOpacity()) * parentOpacity / 255);
    uint8_t childOpacity = c->isCascadeOpacityEnabled() ? o : 255;
    auto& kids = c->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i) collect(kids[i], m, childOpacity, renderer);
    if (auto* s = dynamic_cast<Sprite*>(c)) {
        Quad q;
        if (s->getTexture() == texture_.get()) {
            if (s->makeQuad(m, o, q)) quads_.push_back(q);
        } else {
            if (!warned_) {
                log("SpriteBatchNode: a child sprite uses another texture; it is drawn on its own");
                warned_ = true;
            }
            if (!quads_.empty()) { renderer.drawQuads(texture_.get(), quads_.data(), quads_.size()); quads_.clear(); }
            s->draw(renderer, m, o);
        }
    }
    for (; i < kids.size(); ++i) collect(kids[i], m, childOpacity, renderer);
}

void SpriteBatchNode::visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) {
    if (!visible_ || !texture_) return;
    AffineTransform m = parentToPixels.after(nodeToParentTransform());
    uint8_t o = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    quads_.clear();
    uint8_t childOpacity = cascadeOpacity_ ? o : 255;
    for (Node* c : children_) collect(c, m, childOpacity, renderer);
    if (!quads_.empty()) renderer.drawQuads(texture_.get(), quads_.data(), quads_.size());
    quads_.clear();
}

}  // namespace ve
