#pragma once
// Scroll views: a clipped view on an inner container that the finger drags. Children
// added to a scroll view go into its inner container, which is at least as large as
// the view; positions are measured from the container's bottom-left corner, and the
// view first shows the container's top-left corner. A drag moves the content (past
// the ends at half speed when bouncing is on, springing back on release); a flick
// glides on and slows down. A touch that starts on a widget inside the view is taken
// from that widget (it hears Cancelled) once the finger has moved kTakeOverDistance
// points along a scrolling direction.
#include "engine/ui/panel.h"

namespace ve::ui {

enum class ScrollDirection { Vertical, Horizontal, Both };

class ScrollView : public Panel {
public:
    static constexpr float kTakeOverDistance = 10;

    ScrollView();
    ~ScrollView() override;
    static ScrollView* create();
    static ScrollView* create(const Size& size);
    const char* typeName() const override { return "ScrollView"; }

    void addChild(Node* child) override;
    void addChild(Node* child, int zOrder) override;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;
    Panel* getInnerContainer() const { return inner_.get(); }
    // The content size; never smaller than the view.
    void setInnerContainerSize(const Size& s);
    const Size& getInnerContainerSize() const;
    // The view's size.
    void setContentSize(const Size& s) override;

    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 is the top (left), 100 the bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float seconds);
    void scrollToBottom(float seconds);
    void scrollToPercentVertical(float percent, float seconds);
    // Dragged, gliding or moving by itself.
    bool isScrolling() const { return dragging_ || gliding_ || autoTime_ > 0; }
    // The inner container's position in the view (0, 0 shows its bottom-left corner).
    Vec2 getScrollOffset() const { return inner_->getPosition(); }

    // Whether a drag from the touch's start to where it is now is a scroll of this view.
    bool wantsToTakeOver(const Touch* touch) const;

    void onEnter() override;
    void update(float dt) override;

protected:
    class Container;
    friend class Container;
    Widget* createCloneInstance() const override { return ScrollView::create(); }
    void copyProperties(const Widget* from) override;
    void copyChildren(const Widget* from) override;
    void onPressed(Touch* touch) override;
    void onDragged(Touch* touch) override;
    void onReleased(Touch* touch, bool inside) override;
    void onCancelled(Touch* touch) override;
    // A child left the inner container (by any road).
    virtual void contentRemoved(Node* child) {}

    Vec2 minOffset() const;
    Vec2 clamp(Vec2 p) const;
    void setOffset(Vec2 p) { inner_->setPosition(p); }
    void endDrag();
    void moveTo(Vec2 target, float seconds);
    bool allowsX() const { return direction_ != ScrollDirection::Vertical; }
    bool allowsY() const { return direction_ != ScrollDirection::Horizontal; }

    RefPtr<Panel> inner_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    bool bounce_ = true;
    bool dragging_ = false;
    bool gliding_ = false;
    Vec2 velocity_;
    float clock_ = 0;
    struct Sample { float time; Vec2 offset; };
    std::vector<Sample> samples_;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
};

}  // namespace ve::ui
