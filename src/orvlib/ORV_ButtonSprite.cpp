#include "orvlib/ORV_ButtonSprite.h"

using namespace ve;

ORV_ButtonSprite::ORV_ButtonSprite(const char* normalFrame, const char* pressedFrame) {
    normalSprite = Sprite::createWithSpriteFrameName(normalFrame ? normalFrame : "");
    pressedSprite = Sprite::createWithSpriteFrameName(pressedFrame ? pressedFrame : "");
    addChild(normalSprite);
    addChild(pressedSprite);
    showPressed(false);
    autorelease();
}

ORV_ButtonSprite::~ORV_ButtonSprite() = default;

bool ORV_ButtonSprite::hits(Point point) const {
    // The normal frame's box, whichever frame shows now: while pressed the normal sprite
    // is hidden, and the finger must still be found on the button.
    return isVisible() && normalSprite->hitTest(point);
}

void ORV_ButtonSprite::showPressed(bool pressed) {
    pressedSprite->setVisible(pressed);
    normalSprite->setVisible(!pressed);
}

void ORV_ButtonSprite::onTouchBegan(Point point) { showPressed(hits(point)); }
void ORV_ButtonSprite::onTouchMoved(Point point) { showPressed(hits(point)); }

void ORV_ButtonSprite::onTouchEnded(Point point) {
    if (hits(point) && delegate) delegate->buttonSpriteClicked(this);
    showPressed(false);
}
