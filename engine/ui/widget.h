#pragma once
// Widgets: engine nodes that screens build from layout files (docs/layout-format.md)
// and find again by name. Names, tags, user objects, visibility, opacity and actions
// work on them as on any node.
//
// - Placement: a widget's children measure their positions from the widget's anchor
//   point (a centred picture's children from its centre; a panel, anchored at its
//   bottom-left corner, from that corner).
// - Enabled: a disabled widget is neither drawn nor touchable, nor is anything under
//   it; it reports isVisible() false until it is enabled again (the visible flag it
//   was given is kept).
// - Touch: a touch group (touch_group.h) routes touches to the front-most widget under
//   the finger that is touch-enabled, visible and enabled, with every ancestor widget
//   visible and enabled. The widget's listener hears began (0), moved (1), and ended
//   (2) when the finger is lifted over it or cancelled (3) when it is lifted elsewhere
//   or the touch is taken away (by a scroll view that starts scrolling, or by the
//   group's touch being switched off).
#include <functional>
#include <string>

#include "engine/base/ref.h"
#include "engine/input/touch.h"
#include "engine/scene/node.h"

namespace ve::ui {

class Animator;

enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

// Where a picture comes from: a frame of a loaded sprite sheet, or an image file.
enum class TextureSource { Frame, File };

class Widget : public Node {
public:
    using TouchListener = std::function<void(Widget* sender, TouchEventType type)>;

    Widget();
    ~Widget() override;
    static Widget* create();
    const char* typeName() const override { return "Widget"; }

    // ---- state
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The visible flag; the widget shows only while it is also enabled.
    void setVisible(bool visible) override;
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // Bright (the default) shows the normal pictures; not bright shows the disabled ones.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // A finger is down on the widget and over it.
    bool isHighlighted() const { return highlighted_; }
    // Sets the content size; a widget given no size takes that of its picture.
    void setContentSize(const Size& s) override;
    void setSize(const Size& s) { setContentSize(s); }
    bool hasExplicitSize() const { return explicitSize_; }

    // ---- touch
    void addTouchEventListener(TouchListener listener) { touchListener_ = std::move(listener); }
    // Whether the widget, its ancestors' clipping and enabled/visible state let a touch
    // at this world point reach it (touch-enabled is not consulted).
    bool canBeTouchedAt(const Vec2& world) const;
    // Whether the widget's ancestors, up to the first non-widget, are all visible (and so enabled).
    bool isShownInTree() const;

    // Called by the touch group.
    void touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);

    // ---- look-up: depth-first through this subtree (this widget included), in drawing order
    Widget* findWidget(const std::string& name);
    template <class T>
    T* find(const std::string& name) { return dynamic_cast<T*>(findWidget(name)); }

    // ---- children (scroll views put them in their inner container)
    Vec2 childrenOrigin() const override { return getAnchorPointInPoints(); }
    // Whether children outside the content box are cut off (and cannot be touched there).
    virtual bool clipsChildren() const { return false; }

    // ---- copies
    // A deep copy of this widget and its widget children, with their properties and
    // texts; listeners, user objects and non-widget children are not copied. A copied
    // layout root can play the same named animations.
    Widget* clone() const;

    // ---- named animations of a layout root (null for other widgets)
    Animator* getAnimator() const { return animator_.get(); }
    void setAnimator(Animator* a);
    // Plays a named animation of this layout root; false when there is none of that name.
    bool playAnimation(const std::string& name, std::function<void()> done = {});
    void stopAnimation();

    void onExit() override;

protected:
    // Clone support: a new, empty widget of the same class, and this class's properties.
    virtual Widget* createCloneInstance() const;
    virtual void copyProperties(const Widget* from);
    virtual void copyChildren(const Widget* from);
    // Touch reactions of the kinds (the listener is told after them).
    virtual void onPressed(Touch* touch) {}
    virtual void onDragged(Touch* touch) {}
    virtual void onReleased(Touch* touch, bool inside) {}
    virtual void onCancelled(Touch* touch) {}
    virtual void onHighlightChanged() {}
    // Adopts a picture's size unless a size was given.
    void adaptSize(const Size& s);
    void notify(TouchEventType type);

    bool enabled_ = true;
    bool wantVisible_ = true;
    bool touchEnabled_ = false;
    bool bright_ = true;
    bool highlighted_ = false;
    bool explicitSize_ = false;
    TouchListener touchListener_;
    RefPtr<Animator> animator_;
};

// Finds a widget by name anywhere under a node (a touch group, a scene, a widget).
Widget* findWidget(Node* root, const std::string& name);

}  // namespace ve::ui
