#pragma once
// The layer that owns the in-house touch widgets and routes the engine's multi-touch
// events to them: buttons and toggles hear every touch; of the click sprites that
// contain the lift point, the one whose position is nearest to it is tapped, and only
// when the touch also began on it.
#include "engine/base/array.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_ButtonSprite.h"
#include "orvlib/ORV_ClickSprite.h"
#include "orvlib/ORV_ToggleSprite.h"

class ORV_ParentLayer : public ve::Layer {
public:
    ORV_ParentLayer();
    ~ORV_ParentLayer() override;
    const char* typeName() const override { return "ORV_ParentLayer"; }

    void addButton(ORV_ButtonSprite* button);
    void addToggle(ORV_ToggleSprite* toggle);
    void addToggle(ORV_ToggleSprite* toggle, bool addAsChild);
    void addClickedSprite(ORV_ClickSprite* sprite);
    // addAsChild false registers a sprite that lives deeper in the tree (a dialog's button).
    void addClickedSprite(ORV_ClickSprite* sprite, bool addAsChild);
    void removeClickedSprite(ORV_ClickSprite* sprite, bool removeChild);

    void onTouchesBegan(const ve::TouchList& touches) override;
    void onTouchesMoved(const ve::TouchList& touches) override;
    void onTouchesEnded(const ve::TouchList& touches) override;
    void keyBackClicked() override {}

    ve::Array<ORV_ButtonSprite>* buttons = nullptr;
    ve::Array<ORV_ToggleSprite>* toggles = nullptr;
    ve::Array<ORV_ClickSprite>* clickSprites = nullptr;
    ve::Point touchBeganPoint;
    ve::Size screenSize;
};
