#pragma once
// The scene-graph node: a tree of reference-counted nodes with z-order, tag, name,
// anchor point, position, size, scale, rotation, visibility, opacity and colour, the
// per-node scheduled callbacks and running actions, and drawing by visit().
//
// Placement: a node's point (x, y) in its own space lands in its parent's space at
// origin + position + R·S·((x, y) − anchor·contentSize), where origin is the parent's
// childrenOrigin() (0, 0 for plain nodes), S is the scale and R the
// clockwise rotation in degrees; scale and rotation turn about the anchor point.
// Layers and scenes ignore the anchor for placement (their origin sits at position).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/redraw.h"

namespace ve {

class Action;
class Renderer;

constexpr int kInvalidTag = -1;
constexpr unsigned kRepeatForever = 0xffffffffu;

class Node : public Ref {
public:
    Node();
    ~Node() override;
    static Node* create();

    // What scene dumps call this kind of node ("Node", "Sprite", "Label", ...).
    virtual const char* typeName() const { return "Node"; }
    // The text a node shows, for dumps and look-ups; empty for nodes without text.
    virtual std::string displayedText() const { return {}; }

    // ---- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeAllChildrenWithCleanup(bool cleanup) { removeAllChildren(cleanup); }
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    void reorderChild(Node* child, int zOrder);
    Node* getParent() const { return parent_; }
    // Children in drawing order: z ascending, then order of arrival.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node included), in drawing order.
    Node* findByName(const std::string& name);
    // Calls f on every node of the subtree (this node included), depth first in drawing order.
    void forEachInTree(const std::function<void(Node*)>& f);
    bool isAncestorOf(const Node* other) const;

    // ---- properties
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);

    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p) { if (!(p == position_)) { position_ = p; changed(); } }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a) { if (!(a == anchor_)) { anchor_ = a; changed(); } }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void ignoreAnchorPointForPosition(bool ignore) { if (ignore != ignoreAnchor_) { ignoreAnchor_ = ignore; changed(); } }

    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(const Size& s) { if (!(s == size_)) { size_ = s; changed(); } }

    float getScale() const { return scaleX_; }  // the x scale when they differ
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy) {
        if (sx != scaleX_ || sy != scaleY_) { scaleX_ = sx; scaleY_ = sy; changed(); }
    }
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }

    float getRotation() const { return rotation_; }
    virtual void setRotation(float degreesClockwise) {
        if (degreesClockwise != rotation_) { rotation_ = degreesClockwise; changed(); }
    }

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) {
        if (v != visible_) { visible_ = v; if (running_ && (!parent_ || parent_->isVisibleInTree())) redraw::request(); }
    }
    // Whether this node and every ancestor is visible.
    bool isVisibleInTree() const;
    // Something this node draws changed: the picture needs a redraw when the node is
    // on the stage and shown (a hidden or detached node shows it once shown or added).
    void changed() const {
        if (drawnBy_) drawnBy_->changed();
        else if (running_ && isVisibleInTree()) redraw::request();
    }
    // A node that another one draws as part of itself without making it a child (a
    // widget's own label) reports its changes as that node's, which holds it.
    void setDrawnBy(const Node* owner) { drawnBy_ = owner; }

    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { if (o != opacity_) { opacity_ = o; changed(); } }
    // When on, children are drawn with this node's displayed opacity multiplied in.
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { if (on != cascadeOpacity_) { cascadeOpacity_ = on; changed(); } }
    // Opacity as drawn: own opacity times that of cascading ancestors.
    uint8_t getDisplayedOpacity() const;

    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { if (!(c == color_)) { color_ = c; changed(); } }

    Ref* getUserObject() const { return userObject_.get(); }
    void setUserObject(Ref* o) { userObject_ = o; }
    void* getUserData() const { return userData_; }
    void setUserData(void* d) { userData_ = d; }

    // ---- geometry
    // Where this node's children measure their positions from, in its own space:
    // (0, 0), the bottom-left corner, for plain nodes. Widgets place their children
    // about their anchor point.
    virtual Vec2 childrenOrigin() const { return {}; }
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }
    // Content rectangle in the parent's space (axis-aligned bounds).
    Rect boundingBox() const { return nodeToParentTransform().applyToRect({0, 0, size_.width, size_.height}); }
    // Whether a world point lies in (0, 0, width, height) of this node's space, edges included.
    bool hitTest(const Vec2& world) const;

    // ---- life on stage
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and scheduled callbacks of this node and its subtree.
    virtual void cleanup();

    // ---- scheduled callbacks (run by the director's scheduler while the node is running)
    // update(dt) every frame.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // A named callback every `interval` seconds (0: every frame), `repeat` more times
    // after the first run (kRepeatForever: until unscheduled), the first run after `delay`.
    // Scheduling an existing key replaces its interval.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Member-function forms, keyed by the member: schedule(&MyLayer::tick).
    template <class T>
    void schedule(void (T::*step)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule([self, step](float dt) { (self->*step)(dt); }, memberKey(step), interval, repeat, delay);
    }
    template <class T>
    void unschedule(void (T::*step)(float)) { unschedule(memberKey(step)); }
    template <class T>
    bool isScheduled(void (T::*step)(float)) const { return isScheduled(memberKey(step)); }

    // ---- actions
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // Pauses or resumes this node's scheduled callbacks and actions (not its children's).
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    bool isSchedulerAndActionsPaused() const;

    // ---- drawing
    // Draws this node and its subtree; `parentToPixels` maps the parent's space to the
    // target's pixels, `parentOpacity` is what cascades from above (255 for none).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToPixels, uint8_t parentOpacity = 255);
    // Draws this node alone; `toPixels` maps its space to pixels, `opacity` is displayed opacity.
    virtual void draw(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity) {}

    // Order of arrival among siblings (for stable z sorting).
    unsigned long orderOfArrival() const { return arrival_; }

protected:
    template <class M>
    static std::string memberKey(M m) {
        std::string key = "member:";
        key.append(reinterpret_cast<const char*>(&m), sizeof(m));
        return key;
    }
    // Children with z < 0 come before draw(); the rest after.
    void visitChildren(Renderer& renderer, const AffineTransform& toPixels, uint8_t opacity);
    void insertChild(Node* child, int z);

    std::vector<Node*> children_;  // retained
    Node* parent_ = nullptr;
    const Node* drawnBy_ = nullptr;
    int tag_ = kInvalidTag;
    std::string name_;
    int zOrder_ = 0;
    unsigned long arrival_ = 0;
    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;
    bool running_ = false;
    bool paused_ = false;  // paused by pauseSchedulerAndActions
};

}  // namespace ve
