#include "engine/ui/touch_group.h"

#include <vector>

#include "engine/ui/scroll_view.h"

namespace ve::ui {

namespace {
// Front-most touchable widget under the point, searching widgets only.
Widget* pick(Node* node, const Vec2& world) {
    const auto& kids = node->getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* w = dynamic_cast<Widget*>(*it);
        if (!w || !w->isVisible()) continue;
        if (!w->clipsChildren() || w->hitTest(world))
            if (Widget* inner = pick(w, world)) return inner;
        if (w->isTouchEnabled() && w->hitTest(world)) return w;
    }
    return nullptr;
}

// The nearest scroll view above the widget that would take this drag over.
ScrollView* takerOf(Widget* w, const Touch* touch, Node* group) {
    for (Node* n = w->getParent(); n && n != group; n = n->getParent()) {
        auto* s = dynamic_cast<ScrollView*>(n);
        if (s && s->isTouchEnabled() && s->isShownInTree() && s->wantsToTakeOver(touch)) return s;
    }
    return nullptr;
}
}  // namespace

TouchGroup::TouchGroup() {
    touchEnabled_ = true;
    touchMode_ = TouchMode::OneByOne;
    swallows_ = true;
}

TouchGroup::~TouchGroup() = default;

TouchGroup* TouchGroup::create() { return makeAutoreleased<TouchGroup>(); }

Widget* TouchGroup::widgetAt(const Vec2& world) { return pick(this, world); }

bool TouchGroup::onTouchBegan(Touch* touch) {
    Widget* w = widgetAt(touch->location());
    if (!w) return false;
    held_[touch] = w;
    w->touchBegan(touch);
    return true;
}

void TouchGroup::onTouchMoved(Touch* touch) {
    auto it = held_.find(touch);
    if (it == held_.end()) return;
    RefPtr<Widget> w = it->second;
    if (!dynamic_cast<ScrollView*>(w.get()))
        if (ScrollView* s = takerOf(w.get(), touch, this)) {
            it->second = s;
            w->touchCancelled(touch);
            s->touchBegan(touch);
            return;
        }
    w->touchMoved(touch);
}

void TouchGroup::onTouchEnded(Touch* touch) {
    auto it = held_.find(touch);
    if (it == held_.end()) return;
    RefPtr<Widget> w = it->second;
    held_.erase(it);
    w->touchEnded(touch);
}

void TouchGroup::onTouchCancelled(Touch* touch) {
    auto it = held_.find(touch);
    if (it == held_.end()) return;
    RefPtr<Widget> w = it->second;
    held_.erase(it);
    w->touchCancelled(touch);
}

void TouchGroup::cancelAll() {
    std::map<Touch*, RefPtr<Widget>> held;
    held.swap(held_);
    for (auto& [touch, w] : held) w->touchCancelled(touch);
}

void TouchGroup::setTouchEnabled(bool on) {
    if (!on) cancelAll();
    Layer::setTouchEnabled(on);
}

void TouchGroup::onExit() {
    cancelAll();
    Layer::onExit();
}

}  // namespace ve::ui
