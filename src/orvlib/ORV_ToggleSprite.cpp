#include "orvlib/ORV_ToggleSprite.h"

using namespace ve;

ORV_ToggleSprite::ORV_ToggleSprite() {
    states = Array<ORV_ClickSprite>::create();
    states->retain();
}

ORV_ToggleSprite::~ORV_ToggleSprite() { states->release(); }

ORV_ToggleSprite* ORV_ToggleSprite::create() { return makeAutoreleased<ORV_ToggleSprite>(); }

void ORV_ToggleSprite::addChild(ORV_ClickSprite* state) {
    if (!state) return;
    Node::addChild(state);
    states->push(state);
    setActiveIndex(activeIndex);
}

void ORV_ToggleSprite::setActiveIndex(int index) {
    if (index < 0 || index >= static_cast<int>(states->count())) return;
    activeIndex = index;
    for (ORV_ClickSprite* s : *states) s->setVisible(false);
    states->at(static_cast<size_t>(index))->setVisible(true);
}

ORV_ClickSprite* ORV_ToggleSprite::getActiveSprite() const {
    return activeIndex >= 0 ? states->at(static_cast<size_t>(activeIndex)) : nullptr;
}

void ORV_ToggleSprite::setOpacity(uint8_t opacity) {
    if (ORV_ClickSprite* s = getActiveSprite()) s->setOpacity(opacity);
}

Action* ORV_ToggleSprite::runAction(Action* action) {
    ORV_ClickSprite* s = getActiveSprite();
    return s ? s->runAction(action) : nullptr;
}

bool ORV_ToggleSprite::clicked(Point point) {
    ORV_ClickSprite* active = getActiveSprite();
    if (!isVisible() || !active || !active->isClicked(point)) return false;
    int next = activeIndex + 1;
    if (next >= static_cast<int>(states->count())) next = 0;
    setActiveIndex(next);
    if (delegate) delegate->toggleSpriteChanged(this, activeIndex);
    return true;
}
