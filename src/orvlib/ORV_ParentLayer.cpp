#include "orvlib/ORV_ParentLayer.h"

#include <vector>

#include "engine/scene/director.h"

using namespace ve;

namespace {
template <class T>
std::vector<RefPtr<T>> snapshot(Array<T>* a) {  // handlers may change the arrays
    std::vector<RefPtr<T>> out;
    for (T* x : *a) out.emplace_back(x);
    return out;
}
}  // namespace

ORV_ParentLayer::ORV_ParentLayer() {
    buttons = Array<ORV_ButtonSprite>::create();
    toggles = Array<ORV_ToggleSprite>::create();
    clickSprites = Array<ORV_ClickSprite>::create();
    buttons->retain();
    toggles->retain();
    clickSprites->retain();
    screenSize = Director::instance().getWinSize();
    setTouchEnabled(true);
}

ORV_ParentLayer::~ORV_ParentLayer() {
    buttons->release();
    toggles->release();
    clickSprites->release();
}

void ORV_ParentLayer::addButton(ORV_ButtonSprite* button) {
    if (!button) return;
    buttons->push(button);
    addChild(button, 1);
}

void ORV_ParentLayer::addToggle(ORV_ToggleSprite* toggle) { addToggle(toggle, true); }

void ORV_ParentLayer::addToggle(ORV_ToggleSprite* toggle, bool addAsChild) {
    if (!toggle) return;
    toggles->push(toggle);
    if (addAsChild) addChild(toggle);
}

void ORV_ParentLayer::addClickedSprite(ORV_ClickSprite* sprite) { addClickedSprite(sprite, true); }

void ORV_ParentLayer::addClickedSprite(ORV_ClickSprite* sprite, bool addAsChild) {
    if (!sprite) return;
    clickSprites->push(sprite);
    if (addAsChild) addChild(sprite);
}

void ORV_ParentLayer::removeClickedSprite(ORV_ClickSprite* sprite, bool removeChild) {
    RefPtr<ORV_ClickSprite> keep(sprite);
    clickSprites->remove(sprite);
    if (removeChild && sprite && sprite->getParent() == this) this->removeChild(sprite, true);
}

void ORV_ParentLayer::onTouchesBegan(const TouchList& touches) {
    if (!isVisible() || touches.empty()) return;
    Point p = touches[0]->location();
    for (auto& b : snapshot(buttons)) b->onTouchBegan(p);
    touchBeganPoint = p;
}

void ORV_ParentLayer::onTouchesMoved(const TouchList& touches) {
    if (!isVisible() || touches.empty()) return;
    Point p = touches[0]->location();
    for (auto& b : snapshot(buttons)) b->onTouchMoved(p);
    for (auto& s : snapshot(clickSprites)) s->onHoverEffect(p);
}

void ORV_ParentLayer::onTouchesEnded(const TouchList& touches) {
    if (!isVisible() || touches.empty()) return;
    Point p = touches[0]->location();
    for (auto& b : snapshot(buttons)) b->onTouchEnded(p);
    for (auto& t : snapshot(toggles)) t->clicked(p);
    RefPtr<ORV_ClickSprite> kept;
    float best = 0;
    for (auto& s : snapshot(clickSprites)) {
        if (!s->isClicked(p)) continue;
        // Nearest by the sprite's position in its parent; on a tie the earlier stays.
        float d = s->getPosition().distance(p);
        if (!kept || d < best) { kept = s; best = d; }
    }
    if (kept && kept->isClicked(touchBeganPoint)) kept->onTouchEnded(p);
}
