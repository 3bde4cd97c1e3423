#pragma once
// Scale-9 sprites: a picture cut into a 3 × 3 grid by its cap insets (the centre
// rectangle); corners keep their size, edges stretch along one axis and the centre
// along both, to fill the node's content size.
#include <string>

#include "engine/render/sprite_frame.h"
#include "engine/scene/node.h"

namespace ve {

class Scale9Sprite : public Node {
public:
    Scale9Sprite();
    // Cap insets in picture points from the top-left; an empty rectangle takes the
    // frame's own insets, or else the middle third in each direction.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    const char* typeName() const override { return "Scale9Sprite"; }

    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return insets_; }
    const Size& getOriginalSize() const { return original_; }
    void setPreferredSize(const Size& s) { setContentSize(s); }
    const Size& getPreferredSize() const { return size_; }

    void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) override;

private:
    RefPtr<SpriteFrame> frame_;
    Rect insets_;
    Size original_;
};

}  // namespace ve
