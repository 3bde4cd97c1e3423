#pragma once
// A button of two sprite-sheet frames: the normal one at rest, the pressed one while a
// finger is on it. Its parent layer feeds it the touches.
#include "engine/render/sprite.h"

class ORV_ButtonSprite;

class ORV_ButtonSpriteDelegate {
public:
    virtual ~ORV_ButtonSpriteDelegate() = default;
    virtual void buttonSpriteClicked(ORV_ButtonSprite* button) = 0;
};

class ORV_ButtonSprite : public ve::Node {
public:
    // The new button is handed to the autorelease pool (its parent keeps it).
    ORV_ButtonSprite(const char* normalFrame, const char* pressedFrame);
    ~ORV_ButtonSprite() override;
    const char* typeName() const override { return "ORV_ButtonSprite"; }

    void onTouchBegan(ve::Point point);
    void onTouchMoved(ve::Point point);
    void onTouchEnded(ve::Point point);
    // Whether the world point lies on the normal frame's box and the button is visible.
    bool hits(ve::Point point) const;

    ve::Sprite* normalSprite = nullptr;
    ve::Sprite* pressedSprite = nullptr;
    ORV_ButtonSpriteDelegate* delegate = nullptr;  // not owned

private:
    void showPressed(bool pressed);
};
