#pragma once
// Sprites (a texture picture on a node, tinted by the node's colour) and sprite
// batches (many sprites of one texture drawn together).
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace ve {

class Sprite : public Node {
public:
    Sprite();
    static Sprite* create();
    // A missing or damaged file or frame gives one log line naming it and an empty sprite.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);
    const char* typeName() const override { return "Sprite"; }

    // Initialisers for subclasses' create functions; false leaves an empty sprite.
    bool init();
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture* texture);
    bool initWithTexture(Texture* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    // The picture in the texture (pixels, top-left origin); the content box becomes its size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    bool setSpriteFrame(const std::string& frameName);
    bool isFrameDisplayed(SpriteFrame* frame) const;
    SpriteFrame* displayFrame() const;
    const Vec2& getInkOffset() const { return inkOffset_; }

    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setFlipX(bool f) { if (f != flipX_) { flipX_ = f; changed(); } }
    void setFlipY(bool f) { if (f != flipY_) { flipY_ = f; changed(); } }

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;
    // The quad this sprite draws (for batches); false when it draws nothing.
    bool makeQuad(const AffineTransform& toPixels, uint8_t opacity, Quad& out) const;

protected:
    RefPtr<Texture> texture_;
    Rect rect_;
    Vec2 inkOffset_;
    bool flipX_ = false, flipY_ = false;
};

// Children of a batch must be sprites of the batch's texture; they are drawn in one
// call. A child of another texture is drawn on its own (and logged once).
class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* create(const std::string& file, size_t capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = 29);
    const char* typeName() const override { return "SpriteBatchNode"; }
    Texture* getTexture() const { return texture_.get(); }
    size_t getCapacity() const { return capacity_; }
    void visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) override;

protected:
    void collect(Node* node, const AffineTransform& parentToPixels, uint8_t parentOpacity, Renderer& renderer);
    RefPtr<Texture> texture_;
    size_t capacity_ = 29;
    std::vector<Quad> quads_;
    bool warned_ = false;
};

}  // namespace ve
