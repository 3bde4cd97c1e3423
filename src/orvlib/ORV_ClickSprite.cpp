#include "orvlib/ORV_ClickSprite.h"

#include "engine/render/scale9_sprite.h"
#include "engine/scene/action.h"

using namespace ve;

ORV_ClickSprite* ORV_ClickSprite::create() {
    auto* s = makeAutoreleased<ORV_ClickSprite>();
    s->init();
    return s;
}

ORV_ClickSprite* ORV_ClickSprite::create(const char* file) {
    auto* s = makeAutoreleased<ORV_ClickSprite>();
    s->initWithFile(file ? file : "");
    return s;
}

ORV_ClickSprite* ORV_ClickSprite::createWithSpriteFrameName(const char* frame) {
    auto* s = makeAutoreleased<ORV_ClickSprite>();
    s->initWithSpriteFrameName(frame ? frame : "");
    return s;
}

ORV_ClickSprite* ORV_ClickSprite::withBackground(const char* frame, Size size, bool centred) {
    ORV_ClickSprite* s = create();
    s->setContentSize(size);
    Scale9Sprite* bg = Scale9Sprite::createWithSpriteFrameName(frame ? frame : "");
    bg->setPreferredSize(size);
    if (centred) bg->setPosition(size.width / 2, size.height / 2);
    s->addChild(bg);
    s->backgroundSprite = bg;
    return s;
}

ORV_ClickSprite* ORV_ClickSprite::createWithScale9SpriteOK(const char* frame, Size size) {
    return withBackground(frame, size, true);
}

ORV_ClickSprite* ORV_ClickSprite::createWithScale9Sprite(const char* frame, Size size) {
    return withBackground(frame, size, false);
}

void ORV_ClickSprite::addTextLabel(std::string text, std::string fontFile, Color3B color) {
    if (bmLabel) bmLabel->removeFromParent(true);
    bmLabel = LabelBMFont::create(text, fontFile);
    bmLabel->setColor(color);
    bmLabel->setPosition(size_.width / 2, size_.height / 2);
    addChild(bmLabel);
}

void ORV_ClickSprite::addTextLabelTTF(std::string text, std::string fontName, float fontSize, Color3B color) {
    if (ttfLabel) ttfLabel->removeFromParent(true);
    ttfLabel = Label::create(text, fontName, fontSize);
    ttfLabel->setColor(color);
    ttfLabel->setPosition(size_.width / 2, size_.height / 2);
    addChild(ttfLabel);
}

void ORV_ClickSprite::addClickedSprite(const char* frame) {
    clickedSprite = Sprite::createWithSpriteFrameName(frame ? frame : "");
    clickedSprite->setPosition(size_.width / 2, size_.height / 2);
    clickedSprite->setVisible(true);
    addChild(clickedSprite);
}

bool ORV_ClickSprite::isPointContain(Point point) {
    return isVisible() && hitTest(point);
}

bool ORV_ClickSprite::isClicked(Point point) { return isPointContain(point) && isVisible(); }

void ORV_ClickSprite::stopBlink() {
    stopAllActions();
    hoverEffectRunning = false;
    setOpacity(255);
}

void ORV_ClickSprite::onHoverEffect(Point point) {
    if (!hoverEffectEnabled) return;
    bool over = isPointContain(point);
    if (!hoverEffectRunning && over) {
        runAction(RepeatForever::create(Sequence::create(FadeIn::create(0.1f), FadeOut::create(0.1f))));
        hoverEffectRunning = true;
    } else if (!over && hoverEffectRunning) {
        stopBlink();
    }
}

void ORV_ClickSprite::onTouchEnded(Point point) {
    if (isAnimating) return;
    if (hoverEffectRunning && isVisible()) stopBlink();
    if (!isVisible() || !isClicked(point)) return;
    isAnimating = true;
    const float sx = getScaleX(), sy = getScaleY();
    runAction(Sequence::create(ScaleTo::create(0.1f, sx + 0.1f, sy + 0.1f), ScaleTo::create(0.1f, sx, sy),
                               CallFunc::create([this] { touchAnimationEnded(); })));
}

void ORV_ClickSprite::touchAnimationEnded() {
    isAnimating = false;
    if (delegate) delegate->clickSpriteClicked(this);
}
