#pragma once
// A cycle of click sprites, one shown at a time; a tap on the shown one steps to the next.
#include "engine/base/array.h"
#include "orvlib/ORV_ClickSprite.h"

class ORV_ToggleSprite;

class ORV_ToggleSpriteDelegate {
public:
    virtual ~ORV_ToggleSpriteDelegate() = default;
    virtual void toggleSpriteChanged(ORV_ToggleSprite* toggle, int newIndex) = 0;
};

class ORV_ToggleSprite : public ve::Node {
public:
    ORV_ToggleSprite();
    ~ORV_ToggleSprite() override;
    static ORV_ToggleSprite* create();
    const char* typeName() const override { return "ORV_ToggleSprite"; }

    using ve::Node::addChild;
    // Adds a state (as a child and to the states) and applies the active index again.
    void addChild(ORV_ClickSprite* state);
    // Ignores an index below 0 or not below the number of states.
    void setActiveIndex(int index);
    ORV_ClickSprite* getActiveSprite() const;
    // Both act on the active state only (nothing when there is none).
    void setOpacity(uint8_t opacity) override;
    ve::Action* runAction(ve::Action* action) override;
    // A tap at the point: steps to the next state and tells the delegate; true when it did.
    bool clicked(ve::Point point);

    int activeIndex = 0;
    ve::Array<ORV_ClickSprite>* states = nullptr;  // retained by the toggle
    ORV_ToggleSpriteDelegate* delegate = nullptr;  // not owned
};
