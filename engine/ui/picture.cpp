#include "engine/ui/picture.h"

#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/services/file_utils.h"

namespace ve::ui {

SpriteFrame* Picture::frameFor(const std::string& name, TextureSource source) {
    if (source == TextureSource::Frame) return SpriteFrameCache::instance().spriteFrameByName(name);
    Texture* t = TextureCache::instance().addImage(name);
    if (!t) return nullptr;
    return SpriteFrame::create(t, Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())));
}

bool Picture::exists(const std::string& name, TextureSource source) {
    if (source == TextureSource::Frame) return SpriteFrameCache::instance().hasSpriteFrame(name);
    return TextureCache::instance().textureForKey(name) || FileUtils::instance().isFileExist(name);
}

Picture& Picture::operator=(const Picture& o) {
    if (this == &o) return *this;
    scale9_ = o.scale9_;
    insets_ = o.insets_;
    clear();
    if (o.node_) load(o.name_, o.source_);
    return *this;
}

bool Picture::load(const std::string& name, TextureSource source) {
    if (name.empty()) { clear(); return true; }
    SpriteFrame* frame = frameFor(name, source);
    if (!frame) { clear(); return false; }
    name_ = name;
    source_ = source;
    natural_ = frame->getContentSize();
    if (scale9_) node_ = Scale9Sprite::createWithSpriteFrame(frame, insets_);
    else node_ = Sprite::createWithSpriteFrame(frame);
    node_->setAnchorPoint({0, 0});
    return true;
}

void Picture::clear() {
    redraw::request();
    node_ = nullptr;
    name_.clear();
    natural_ = Size();
}

void Picture::setScale9(bool on) {
    if (scale9_ == on) return;
    scale9_ = on;
    rebuild();
}

void Picture::setCapInsets(const Rect& r) {
    insets_ = r;
    if (auto* s9 = dynamic_cast<Scale9Sprite*>(node_.get())) s9->setCapInsets(r);
}

void Picture::rebuild() {
    redraw::request();
    if (!node_) return;
    std::string name = name_;
    load(name, source_);
}

void Picture::draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity, const Color3B& color,
                   const Size& box) {
    if (!node_ || box.width <= 0 || box.height <= 0) return;
    if (scale9_) {
        node_->setContentSize(box);
    } else if (natural_.width > 0 && natural_.height > 0) {
        node_->setScale(box.width / natural_.width, box.height / natural_.height);
    }
    node_->setColor(color);
    node_->visit(renderer, toPixels, opacity);
}

}  // namespace ve::ui
