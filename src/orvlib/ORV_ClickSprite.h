#pragma once
// A sprite that answers a tap with a short bounce and then tells its delegate.
#include <string>

#include "engine/base/color.h"
#include "engine/render/bitmap_label.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"

class ORV_ClickSprite;

class ORV_ClickSpriteDelegate {
public:
    virtual ~ORV_ClickSpriteDelegate() = default;
    virtual void clickSpriteClicked(ORV_ClickSprite* sprite) = 0;
};

class ORV_ClickSprite : public ve::Sprite {
public:
    static ORV_ClickSprite* create();
    static ORV_ClickSprite* create(const char* file);
    static ORV_ClickSprite* createWithSpriteFrameName(const char* frame);
    // An empty click sprite of the given size over a scale-9 background of the frame,
    // centred in it (OK) or with the background's centre on its lower-left corner.
    static ORV_ClickSprite* createWithScale9SpriteOK(const char* frame, ve::Size size);
    static ORV_ClickSprite* createWithScale9Sprite(const char* frame, ve::Size size);
    const char* typeName() const override { return "ORV_ClickSprite"; }

    // Captions, centred on the content box as it is at the call; each replaces the last.
    void addTextLabel(std::string text, std::string fontFile, ve::Color3B color);
    void addTextLabelTTF(std::string text, std::string fontName, float fontSize, ve::Color3B color);
    // A child sprite of the frame, centred and visible.
    void addClickedSprite(const char* frame);

    // Whether the world point lies in the content box (scale, rotation and anchor of the
    // sprite and its ancestors honoured, edges included) and the sprite itself is visible.
    bool isPointContain(ve::Point point);
    virtual bool isClicked(ve::Point point);
    // The blink while a finger rests over the sprite (only when hoverEffectEnabled).
    void onHoverEffect(ve::Point point);
    // A finger lifted at the point: the bounce, then touchAnimationEnded.
    void onTouchEnded(ve::Point point);
    virtual void touchAnimationEnded();

    bool hoverEffectEnabled = false;
    bool hoverEffectRunning = false;
    ve::Sprite* clickedSprite = nullptr;
    std::string userText;
    int userIndex = -1;
    bool isAnimating = false;
    ve::Node* backgroundSprite = nullptr;
    ve::LabelBMFont* bmLabel = nullptr;
    ve::Label* ttfLabel = nullptr;
    ORV_ClickSpriteDelegate* delegate = nullptr;  // not owned

private:
    void stopBlink();
    static ORV_ClickSprite* withBackground(const char* frame, ve::Size size, bool centred);
};
