#pragma once
// Actions: changes of a node over time, run by the action manager once per frame.
//
// Timing: an interval action's first step after it starts shows its state at time 0
// (the frame's dt mostly elapsed before the action began); each later step adds dt.
// It is done when the elapsed time reaches its duration; the last step shows the end
// state exactly. Instant actions (call-backs) act on their first step.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace ve {

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual void step(float dt) = 0;
    // Shows the state at progress t in [0, 1].
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // A fresh copy of this action (autoreleased), not started.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
protected:
    explicit ActionInterval(float duration) { duration_ = duration < 0 ? 0 : duration; }
    double elapsed_ = 0;
    bool firstTick_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override { FiniteTimeAction::startWithTarget(target); done_ = false; }
    void step(float) override { update(1); }
    bool isDone() const override { return done_; }
protected:
    bool done_ = false;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, to_); }
protected:
    MoveTo(float d, Vec2 to) : ActionInterval(d), to_(to) {}
    Vec2 to_, from_, delta_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, delta_); }
protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 delta_, from_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, toX_, toY_); }
protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
    float toX_, toY_, fromX_ = 1, fromY_ = 1;
};

class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, byX_, byY_); }
protected:
    ScaleBy(float d, float sx, float sy) : ActionInterval(d), byX_(sx), byY_(sy) {}
    float byX_, byY_, fromX_ = 1, fromY_ = 1;
};

// Turns to an angle the short way round (at most 180° either way).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, to_); }
protected:
    RotateTo(float d, float deg) : ActionInterval(d), to_(deg) {}
    float to_, from_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, by_); }
protected:
    RotateBy(float d, float deg) : ActionInterval(d), by_(deg) {}
    float by_, from_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    Action* clone() const override { return create(duration_, to_); }
protected:
    FadeTo(float d, uint8_t to) : ActionInterval(d), to_(to) {}
    uint8_t to_, from_ = 255;
};

// Fade in: to full opacity; fade out: to none; each from the opacity at start.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* clone() const override { return create(duration_); }
protected:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override { return create(duration_); }
protected:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    Action* clone() const override { return create(duration_); }
protected:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float) override;
    Action* clone() const override { return create(fn_); }
protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// A call-back that receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    void update(float) override;
    Action* clone() const override { return create(fn_); }
protected:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

// Runs its actions one after another. Actions whose time is passed within one step
// are all completed in order, so no call-back is ever skipped.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::vector<FiniteTimeAction*> actions);
    template <class... A>
    static Sequence* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    Action* clone() const override;
protected:
    explicit Sequence(std::vector<FiniteTimeAction*> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // cumulative end times
    int current_ = -1;          // action now running (started, not yet stopped)
    int finished_ = 0;          // actions already completed
};

// Runs its actions together; its duration is the longest of theirs.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::vector<FiniteTimeAction*> actions);
    template <class... A>
    static Spawn* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    Action* clone() const override;
protected:
    explicit Spawn(std::vector<FiniteTimeAction*> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> stopped_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    Action* clone() const override;
protected:
    Repeat(FiniteTimeAction* a, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* t) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    Action* clone() const override;
protected:
    explicit RepeatForever(ActionInterval* a) : inner_(a) {}
    RefPtr<ActionInterval> inner_;
};

// Eases: the inner action's progress passes through a curve.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override { inner_->update(ease(t)); }
    virtual float ease(float t) const = 0;
protected:
    explicit ActionEase(ActionInterval* a) : ActionInterval(a->getDuration()), inner_(a) {}
    RefPtr<ActionInterval> inner_;
};

// Pulls back a little before going (overshoot 1.70158).
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* a);
    float ease(float t) const override;
    Action* clone() const override;
protected:
    using ActionEase::ActionEase;
};

// Overshoots a little and settles.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* a);
    float ease(float t) const override;
    Action* clone() const override;
protected:
    using ActionEase::ActionEase;
};

// Arrives with decaying bounces.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* a);
    float ease(float t) const override;
    Action* clone() const override;
protected:
    using ActionEase::ActionEase;
};

// The curves alone, for tests and for eases applied by hand.
namespace ease {
float backIn(float t);
float backOut(float t);
float bounceOut(float t);
}  // namespace ease

// Runs every node's actions. Actions are retained while they run; the target is kept
// alive for the duration of its step, so an action may remove its own node.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(const Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);
    bool isTargetPaused(const Node* target) const;
    void removeAllActions();
    void update(float dt);
    // Whether an unpaused action waits for its next step.
    bool hasRunningActions() const;

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;  // null: removed while stepping
        bool paused = false;
        bool dead = false;
    };
    Entry* find(const Node* target) const;
    void compact();
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    int updating_ = 0;
    bool dirty_ = false;
};

}  // namespace ve
