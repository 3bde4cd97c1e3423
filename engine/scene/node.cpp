#include "engine/scene/node.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/scene/scheduler.h"

namespace ve {

namespace {
unsigned long nextArrival() {
    static unsigned long serial = 0;
    return ++serial;
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Nothing of this node may run after it is gone.
    Director& d = Director::instance();
    d.scheduler().unscheduleAll(this);
    d.actionManager().removeAllActionsFromTarget(this);
    for (Node* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
}

Node* Node::create() { return makeAutoreleased<Node>(); }

// ---- tree

void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    child->arrival_ = nextArrival();
    auto at = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const Node* n) { return zz < n->zOrder_; });
    children_.insert(at, child);
    changed();
}

void Node::addChild(Node* child) { if (child) addChild(child, child->zOrder_, child->tag_); }
void Node::addChild(Node* child, int zOrder) { if (child) addChild(child, zOrder, child->tag_); }

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this || child->parent_) {
        if (child && child->parent_) log("Node: addChild of a node that already has a parent is ignored");
        return;
    }
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    changed();
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Node*> children;
    children.swap(children_);
    if (!children.empty()) changed();
    for (Node* c : children) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
    for (Node* c : children) c->release();
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, zOrder);
}

void Node::setZOrder(int z) {
    if (parent_) parent_->reorderChild(this, z);
    else zOrder_ = z;
}

Node* Node::getChildByTag(int tag) const {
    if (tag == kInvalidTag) return nullptr;
    for (Node* c : children_) if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_) if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::findByName(const std::string& name) {
    if (name_ == name) return this;
    for (Node* c : children_) if (Node* f = c->findByName(name)) return f;
    return nullptr;
}

void Node::forEachInTree(const std::function<void(Node*)>& f) {
    f(this);
    for (Node* c : children_) c->forEachInTree(f);
}

bool Node::isAncestorOf(const Node* other) const {
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_) if (p == this) return true;
    return false;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_) if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) o = o * p->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

// ---- geometry

AffineTransform Node::nodeToParentTransform() const {
    Vec2 a = ignoreAnchor_ ? Vec2() : getAnchorPointInPoints();
    Vec2 o = parent_ ? parent_->childrenOrigin() : Vec2();
    AffineTransform t = AffineTransform::translation(o.x + position_.x, o.y + position_.y)
                            .after(AffineTransform::rotationDegrees(rotation_))
                            .after(AffineTransform::scaling(scaleX_, scaleY_))
                            .after(AffineTransform::translation(-a.x, -a.y));
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().after(t);
    return t;
}

bool Node::hitTest(const Vec2& world) const {
    Vec2 p = convertToNodeSpace(world);
    return Rect(0, 0, size_.width, size_.height).containsPoint(p);
}

// ---- stage

void Node::onEnter() {
    running_ = true;
    paused_ = false;
    Director::instance().scheduler().resumeTarget(this);
    Director::instance().actionManager().resumeTarget(this);
    std::vector<Node*> children = children_;
    for (Node* c : children) { c->retain(); c->onEnter(); c->release(); }
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = children_;
    for (Node* c : children) { c->retain(); c->onEnterTransitionDidFinish(); c->release(); }
}

void Node::onExit() {
    running_ = false;
    Director::instance().scheduler().pauseTarget(this);
    Director::instance().actionManager().pauseTarget(this);
    std::vector<Node*> children = children_;
    for (Node* c : children) { c->retain(); c->onExit(); c->release(); }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = children_;
    for (Node* c : children) { c->retain(); c->cleanup(); c->release(); }
}

// ---- scheduling

void Node::scheduleUpdateWithPriority(int priority) {
    Director::instance().scheduler().scheduleUpdate(this, priority, [this](float dt) { update(dt); },
                                                    !running_ || paused_);
}

void Node::unscheduleUpdate() { Director::instance().scheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    Director::instance().scheduler().schedule(this, key, std::move(callback), interval, repeat, delay,
                                              !running_ || paused_);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() { Director::instance().scheduler().unscheduleAll(this); }

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::instance().actionManager().addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::instance().actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return Director::instance().actionManager().getActionByTag(tag, this); }
size_t Node::numberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActionsInTarget(this);
}

void Node::pauseSchedulerAndActions() {
    paused_ = true;
    Director::instance().scheduler().pauseTarget(this);
    Director::instance().actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    paused_ = false;
    if (!running_) return;
    Director::instance().scheduler().resumeTarget(this);
    Director::instance().actionManager().resumeTarget(this);
}

bool Node::isSchedulerAndActionsPaused() const { return paused_ || !running_; }

// ---- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity) {
    if (!visible_) return;
    AffineTransform toPixels = parentToPixels.after(nodeToParentTransform());
    uint8_t opacity = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255);
    auto it = children_.begin();
    uint8_t childOpacity = cascadeOpacity_ ? opacity : 255;
    for (; it != children_.end() && (*it)->zOrder_ < 0; ++it) (*it)->visit(renderer, toPixels, childOpacity);
    draw(renderer, toPixels, opacity);
    for (; it != children_.end(); ++it) (*it)->visit(renderer, toPixels, childOpacity);
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) {
    for (Node* c : children_) c->visit(renderer, toPixels, cascadeOpacity_ ? opacity : 255);
}

}  // namespace ve
