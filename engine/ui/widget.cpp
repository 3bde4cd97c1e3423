#include "engine/ui/widget.h"

#include "engine/ui/timeline.h"

namespace ve::ui {

Widget::Widget() { anchor_ = {0.5f, 0.5f}; }
Widget::~Widget() = default;

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    changed();
    enabled_ = enabled;
    if (!enabled && highlighted_) { highlighted_ = false; onHighlightChanged(); }
    Node::setVisible(wantVisible_ && enabled_);
}

void Widget::setVisible(bool visible) {
    wantVisible_ = visible;
    Node::setVisible(wantVisible_ && enabled_);
}

void Widget::setBright(bool bright) {
    if (bright != bright_) changed();
    bright_ = bright;
}

void Widget::setContentSize(const Size& s) {
    explicitSize_ = true;
    Node::setContentSize(s);
}

void Widget::adaptSize(const Size& s) {
    if (!explicitSize_) Node::setContentSize(s);
}

bool Widget::isShownInTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (!dynamic_cast<const Widget*>(n)) break;
    }
    return true;
}

bool Widget::canBeTouchedAt(const Vec2& world) const {
    if (!hitTest(world)) return false;
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (!w) break;
        if (!w->isVisible()) return false;
        if (w->clipsChildren() && !w->hitTest(world)) return false;
    }
    return isVisible();
}

// ---- touch

void Widget::notify(TouchEventType type) {
    if (!touchListener_) return;
    RefPtr<Widget> keep(this);  // the listener may take the widget out of the tree
    TouchListener listener = touchListener_;
    listener(this, type);
}

void Widget::touchBegan(Touch* touch) {
    highlighted_ = true;
    onHighlightChanged();
    onPressed(touch);
    notify(TouchEventType::Began);
}

void Widget::touchMoved(Touch* touch) {
    bool over = hitTest(touch->location());
    if (over != highlighted_) { highlighted_ = over; onHighlightChanged(); }
    onDragged(touch);
    notify(TouchEventType::Moved);
}

void Widget::touchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    bool inside = hitTest(touch->location()) && isShownInTree();
    if (highlighted_) { highlighted_ = false; onHighlightChanged(); }
    onReleased(touch, inside);
    notify(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::touchCancelled(Touch* touch) {
    if (highlighted_) { highlighted_ = false; onHighlightChanged(); }
    onCancelled(touch);
    notify(TouchEventType::Cancelled);
}

// ---- look-up

Widget* Widget::findWidget(const std::string& name) { return ui::findWidget(this, name); }

Widget* findWidget(Node* root, const std::string& name) {
    if (!root) return nullptr;
    auto* w = dynamic_cast<Widget*>(root);
    if (w && w->getName() == name) return w;
    for (Node* child : root->getChildren())
        if (Widget* found = findWidget(child, name)) return found;
    return nullptr;
}

// ---- copies

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copyProperties(const Widget* from) {
    setName(from->getName());
    setTag(from->getTag());
    setZOrder(from->getZOrder());
    setAnchorPoint(from->getAnchorPoint());
    setPosition(from->getPosition());
    explicitSize_ = from->explicitSize_;
    Node::setContentSize(from->getContentSize());
    setScale(from->getScaleX(), from->getScaleY());
    setRotation(from->getRotation());
    setOpacity(from->getOpacity());
    setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    setColor(from->getColor());
    setTouchEnabled(from->touchEnabled_);
    setBright(from->bright_);
    enabled_ = from->enabled_;
    setVisible(from->wantVisible_);
}

void Widget::copyChildren(const Widget* from) {
    for (Node* child : from->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child)) addChild(w->clone(), w->getZOrder(), w->getTag());
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    copy->copyProperties(this);
    copy->copyChildren(this);
    if (animator_) copy->setAnimator(Animator::create(copy, animator_->data(), animator_->source()));
    return copy;
}

// ---- animations

void Widget::setAnimator(Animator* a) { animator_ = a; }

bool Widget::playAnimation(const std::string& name, std::function<void()> done) {
    return animator_ && animator_->play(name, std::move(done));
}

void Widget::stopAnimation() {
    if (animator_) animator_->stop();
}

void Widget::onExit() {
    if (highlighted_) { highlighted_ = false; onHighlightChanged(); }
    Node::onExit();
}

}  // namespace ve::ui
