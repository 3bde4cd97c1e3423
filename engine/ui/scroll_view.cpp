#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace ve::ui {

namespace {
constexpr float kSampleWindow = 0.1f;   // seconds of drag that make the flick speed
constexpr float kGlideDecay = 4.0f;     // speed falls by e^(−4) a second
constexpr float kGlideStop = 10.0f;     // points per second
constexpr float kSpringBack = 0.3f;     // seconds to spring back into range
}  // namespace

// The inner container; tells its scroll view when a child leaves it.
class ScrollView::Container : public Panel {
public:
    explicit Container(ScrollView* owner) : owner_(owner) {}
    void removeChild(Node* child, bool cleanup) override {
        bool mine = child && child->getParent() == this;
        RefPtr<Node> keep(child);
        Panel::removeChild(child, cleanup);
        if (mine && owner_) owner_->contentRemoved(child);
    }
    void removeAllChildren(bool cleanup) override {
        std::vector<Node*> kids = children_;
        std::vector<RefPtr<Node>> keep(kids.begin(), kids.end());
        Panel::removeAllChildren(cleanup);
        if (owner_) for (Node* k : kids) owner_->contentRemoved(k);
    }
    ScrollView* owner_;
};

ScrollView::ScrollView() {
    touchEnabled_ = true;
    clipping_ = true;
    auto* c = new Container(this);
    inner_ = RefPtr<Panel>::adopt(c);
    Node::addChild(inner_.get(), 0, kInvalidTag);
}

ScrollView::~ScrollView() { static_cast<Container*>(inner_.get())->owner_ = nullptr; }

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

ScrollView* ScrollView::create(const Size& size) {
    ScrollView* s = create();
    s->setContentSize(size);
    return s;
}

void ScrollView::addChild(Node* child) { inner_->addChild(child); }
void ScrollView::addChild(Node* child, int zOrder) { inner_->addChild(child, zOrder); }
void ScrollView::addChild(Node* child, int zOrder, int tag) { inner_->addChild(child, zOrder, tag); }

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == inner_.get()) return;  // the container belongs to the view
    if (child && child->getParent() == inner_.get()) inner_->removeChild(child, cleanup);
    else Panel::removeChild(child, cleanup);
}

void ScrollView::removeAllChildren(bool cleanup) { inner_->removeAllChildren(cleanup); }

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

void ScrollView::setInnerContainerSize(const Size& s) {
    Size view = size_;
    Size old = inner_->getContentSize();
    Size now(std::max(s.width, view.width), std::max(s.height, view.height));
    // Keep what is shown at the top where it is.
    float topGap = old.height + inner_->getPositionY() - view.height;
    inner_->setContentSize(now);
    Vec2 p(inner_->getPositionX(), view.height - now.height + topGap);
    setOffset(clamp(p));
}

void ScrollView::setContentSize(const Size& s) {
    Size oldView = size_;
    float topGap = inner_->getContentSize().height + inner_->getPositionY() - oldView.height;
    Panel::setContentSize(s);
    Size inner = inner_->getContentSize();
    inner_->setContentSize(Size(std::max(inner.width, s.width), std::max(inner.height, s.height)));
    Vec2 p(inner_->getPositionX(), s.height - inner_->getContentSize().height + topGap);
    setOffset(clamp(p));
}

Vec2 ScrollView::minOffset() const {
    Size inner = inner_->getContentSize();
    return {std::min(0.0f, size_.width - inner.width), std::min(0.0f, size_.height - inner.height)};
}

Vec2 ScrollView::clamp(Vec2 p) const {
    Vec2 lo = minOffset();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

void ScrollView::jumpToTop() { moveTo({inner_->getPositionX(), minOffset().y}, 0); }
void ScrollView::jumpToBottom() { moveTo({inner_->getPositionX(), 0}, 0); }
void ScrollView::jumpToLeft() { moveTo({0, inner_->getPositionY()}, 0); }
void ScrollView::jumpToRight() { moveTo({minOffset().x, inner_->getPositionY()}, 0); }

void ScrollView::jumpToPercentVertical(float percent) { scrollToPercentVertical(percent, 0); }

void ScrollView::jumpToPercentHorizontal(float percent) {
    float f = std::clamp(percent, 0.0f, 100.0f) / 100;
    moveTo({minOffset().x * f, inner_->getPositionY()}, 0);
}

void ScrollView::scrollToTop(float seconds) { moveTo({inner_->getPositionX(), minOffset().y}, seconds); }
void ScrollView::scrollToBottom(float seconds) { moveTo({inner_->getPositionX(), 0}, seconds); }

void ScrollView::scrollToPercentVertical(float percent, float seconds) {
    float f = std::clamp(percent, 0.0f, 100.0f) / 100;
    moveTo({inner_->getPositionX(), minOffset().y * (1 - f)}, seconds);
}

void ScrollView::moveTo(Vec2 target, float seconds) {
    gliding_ = false;
    if (seconds <= 0) {
        autoTime_ = 0;
        setOffset(clamp(target));
        return;
    }
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = seconds;
    autoElapsed_ = 0;
}

bool ScrollView::wantsToTakeOver(const Touch* touch) const {
    Vec2 a = convertToNodeSpace(touch->startLocation());
    Vec2 b = convertToNodeSpace(touch->location());
    float dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
    switch (direction_) {
        case ScrollDirection::Vertical: return dy >= kTakeOverDistance;
        case ScrollDirection::Horizontal: return dx >= kTakeOverDistance;
        case ScrollDirection::Both: return std::hypot(dx, dy) >= kTakeOverDistance;
    }
    return false;
}

void ScrollView::onPressed(Touch*) {
    dragging_ = true;
    gliding_ = false;
    autoTime_ = 0;
    samples_.clear();
    samples_.push_back({clock_, inner_->getPosition()});
}

void ScrollView::onDragged(Touch* touch) {
    if (!dragging_) return;
    Vec2 d = convertToNodeSpace(touch->location()) - convertToNodeSpace(touch->previousLocation());
    if (!allowsX()) d.x = 0;
    if (!allowsY()) d.y = 0;
    Vec2 p = inner_->getPosition();
    Vec2 lo = minOffset();
    auto step = [&](float pos, float delta, float low) {
        if (!bounce_) return std::clamp(pos + delta, low, 0.0f);
        bool outside = pos < low || pos > 0;
        return pos + (outside ? delta / 2 : delta);
    };
    p = {step(p.x, d.x, lo.x), step(p.y, d.y, lo.y)};
    setOffset(p);
    samples_.push_back({clock_, p});
    while (samples_.size() > 2 && clock_ - samples_.front().time > kSampleWindow) samples_.erase(samples_.begin());
}

void ScrollView::onReleased(Touch*, bool) { endDrag(); }
void ScrollView::onCancelled(Touch*) { endDrag(); }

void ScrollView::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    Vec2 p = inner_->getPosition();
    Vec2 inRange = clamp(p);
    if (!(inRange == p)) { moveTo(inRange, kSpringBack); return; }
    velocity_ = Vec2();
    if (samples_.size() >= 2) {
        const Sample& first = samples_.front();
        float dt = clock_ - first.time;
        if (dt > 0) velocity_ = (p - first.offset) * (1 / dt);
    }
    gliding_ = std::hypot(velocity_.x, velocity_.y) > kGlideStop;
}

void ScrollView::onEnter() {
    Panel::onEnter();
    scheduleUpdate();
}

void ScrollView::update(float dt) {
    clock_ += dt;
    if (autoTime_ > 0) {
        autoElapsed_ += dt;
        float t = std::min(1.0f, autoElapsed_ / autoTime_);
        float e = 1 - (1 - t) * (1 - t);  // ease out
        setOffset(autoFrom_ + (autoTo_ - autoFrom_) * e);
        if (t >= 1) { autoTime_ = 0; setOffset(clamp(autoTo_)); }
        return;
    }
    if (!gliding_) return;
    Vec2 p = inner_->getPosition() + velocity_ * dt;
    Vec2 c = clamp(p);
    if (c.x != p.x) velocity_.x = 0;
    if (c.y != p.y) velocity_.y = 0;
    setOffset(c);
    velocity_ = velocity_ * std::exp(-kGlideDecay * dt);
    if (std::hypot(velocity_.x, velocity_.y) < kGlideStop) gliding_ = false;
}

void ScrollView::copyProperties(const Widget* from) {
    Panel::copyProperties(from);
    auto* s = static_cast<const ScrollView*>(from);
    direction_ = s->direction_;
    bounce_ = s->bounce_;
    inner_->setContentSize(s->inner_->getContentSize());
    inner_->setPosition(s->inner_->getPosition());
}

void ScrollView::copyChildren(const Widget* from) {
    auto* s = static_cast<const ScrollView*>(from);
    for (Node* child : s->inner_->getChildren())
        if (auto* w = dynamic_cast<Widget*>(child)) addChild(w->clone(), w->getZOrder(), w->getTag());
}

}  // namespace ve::ui
