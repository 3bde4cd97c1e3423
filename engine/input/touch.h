#pragma once
// Touches and the touch dispatcher.
//
// Two kinds of receivers share every touch event:
//  - targeted handlers (one touch at a time) are asked first, in ascending priority
//    and, at equal priority, the most recently registered first. A handler claims a
//    touch by answering true to touchBegan; it then receives that touch's moves, end
//    or cancel. A claiming handler that swallows removes the touch from what later
//    handlers and the standard delegates see.
//  - standard delegates (multi-touch) then receive the remaining touches as one set
//    per event, in the same priority order.
// Registering or removing during a dispatch is safe: a removed receiver is never
// called again, an added one takes part from the next event on.
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace ve {

enum class TouchPhase { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

class Touch : public Ref {
public:
    explicit Touch(int id) : id_(id) {}
    int id() const { return id_; }
    // World coordinates (design points, y up).
    Vec2 location() const { return location_; }
    Vec2 previousLocation() const { return previous_; }
    Vec2 startLocation() const { return start_; }
    Vec2 delta() const { return location_ - previous_; }
    // Window coordinates (pixels, y down) as the platform reported them.
    Vec2 locationInView() const { return view_; }

    void setStart(Vec2 world, Vec2 view) { start_ = previous_ = location_ = world; view_ = view; }
    void moveTo(Vec2 world, Vec2 view) { previous_ = location_; location_ = world; view_ = view; }

private:
    int id_;
    Vec2 location_, previous_, start_, view_;
};

using TouchList = std::vector<Touch*>;

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void onTouchesBegan(const TouchList&) {}
    virtual void onTouchesMoved(const TouchList&) {}
    virtual void onTouchesEnded(const TouchList&) {}
    virtual void onTouchesCancelled(const TouchList&) {}
};

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    // Whether this handler may claim a touch now (a hidden or disabled one may not).
    virtual bool canClaimTouches() const { return true; }
    virtual bool onTouchBegan(Touch*) { return false; }
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

class TouchDispatcher {
public:
    void addStandardDelegate(StandardTouchDelegate* d, int priority = 0);
    void addTargetedDelegate(TargetedTouchDelegate* d, int priority = 0, bool swallows = true);
    void removeDelegate(StandardTouchDelegate* d);
    void removeDelegate(TargetedTouchDelegate* d);
    void removeAll();
    bool hasDelegate(const void* d) const;

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Delivers one event of the touches in `touches` (all of the same phase).
    void dispatch(TouchPhase phase, const TouchList& touches);

private:
    struct Handler {
        StandardTouchDelegate* standard = nullptr;
        TargetedTouchDelegate* targeted = nullptr;
        int priority = 0;
        unsigned long order = 0;  // registration serial
        bool swallows = false;
        bool removed = false;
        std::vector<Touch*> claimed;
        const void* key() const { return standard ? static_cast<const void*>(standard) : targeted; }
    };
    void insert(Handler h);
    void removeKey(const void* key);
    void compact();

    std::vector<Handler> handlers_;  // sorted: priority ascending, newest first
    std::vector<Handler> pendingAdds_;
    unsigned long serial_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace ve
