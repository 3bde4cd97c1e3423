#include "engine/scene/action.h"

#include <algorithm>
#include <cmath>

namespace ve {

namespace {
constexpr double kTimeEpsilon = 1e-6;  // absorbs float steps that sum to just below a duration
float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

// ---- interval

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) { firstTick_ = false; elapsed_ = 0; }
    else elapsed_ += dt;
    float t = 1;
    if (duration_ > 0) {
        t = static_cast<float>(elapsed_ / duration_);
        if (elapsed_ + kTimeEpsilon >= duration_) t = 1;
        t = std::clamp(t, 0.0f, 1.0f);
    }
    update(t);
}

bool ActionInterval::isDone() const {
    return !firstTick_ && elapsed_ + kTimeEpsilon >= duration_;
}

// ---- basic changes

MoveTo* MoveTo::create(float d, const Vec2& to) { return makeAutoreleased<MoveTo>(MoveTo(d, to)); }
void MoveTo::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getPosition(); delta_ = to_ - from_; }
void MoveTo::update(float t) { if (target_) target_->setPosition(t >= 1 ? to_ : from_ + delta_ * t); }

MoveBy* MoveBy::create(float d, const Vec2& delta) { return makeAutoreleased<MoveBy>(MoveBy(d, delta)); }
void MoveBy::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getPosition(); }
void MoveBy::update(float t) { if (target_) target_->setPosition(from_ + delta_ * t); }

ScaleTo* ScaleTo::create(float d, float sx, float sy) { return makeAutoreleased<ScaleTo>(ScaleTo(d, sx, sy)); }
void ScaleTo::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); fromX_ = t->getScaleX(); fromY_ = t->getScaleY(); }
void ScaleTo::update(float t) {
    if (target_) target_->setScale(t >= 1 ? toX_ : lerp(fromX_, toX_, t), t >= 1 ? toY_ : lerp(fromY_, toY_, t));
}

ScaleBy* ScaleBy::create(float d, float sx, float sy) { return makeAutoreleased<ScaleBy>(ScaleBy(d, sx, sy)); }
void ScaleBy::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); fromX_ = t->getScaleX(); fromY_ = t->getScaleY(); }
void ScaleBy::update(float t) {
    if (target_) target_->setScale(lerp(fromX_, fromX_ * byX_, t), lerp(fromY_, fromY_ * byY_, t));
}

RotateTo* RotateTo::create(float d, float deg) { return makeAutoreleased<RotateTo>(RotateTo(d, deg)); }
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = std::fmod(t->getRotation(), 360.0f);
    float to = std::fmod(to_, 360.0f);
    delta_ = to - from_;
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) { if (target_) target_->setRotation(from_ + delta_ * t); }

RotateBy* RotateBy::create(float d, float deg) { return makeAutoreleased<RotateBy>(RotateBy(d, deg)); }
void RotateBy::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getRotation(); }
void RotateBy::update(float t) { if (target_) target_->setRotation(from_ + by_ * t); }

FadeTo* FadeTo::create(float d, uint8_t o) { return makeAutoreleased<FadeTo>(FadeTo(d, o)); }
void FadeTo::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); from_ = t->getOpacity(); }
void FadeTo::update(float t) {
    if (!target_) return;
    float v = lerp(from_, to_, t);
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}
FadeIn* FadeIn::create(float d) { return makeAutoreleased<FadeIn>(FadeIn(d)); }
FadeOut* FadeOut::create(float d) { return makeAutoreleased<FadeOut>(FadeOut(d)); }

DelayTime* DelayTime::create(float d) { return makeAutoreleased<DelayTime>(DelayTime(d)); }

CallFunc* CallFunc::create(std::function<void()> fn) { return makeAutoreleased<CallFunc>(CallFunc(std::move(fn))); }
void CallFunc::update(float) {
    if (done_) return;
    done_ = true;
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return makeAutoreleased<CallFuncN>(CallFuncN(std::move(fn))); }
void CallFuncN::update(float) {
    if (done_) return;
    done_ = true;
    if (fn_) fn_(target_);
}

// ---- sequence

Sequence::Sequence(std::vector<FiniteTimeAction*> actions) : ActionInterval(0) {
    double total = 0;
    for (auto* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        total += a->getDuration();
        ends_.push_back(total);
    }
    duration_ = static_cast<float>(total);
}

Sequence* Sequence::create(std::vector<FiniteTimeAction*> actions) {
    auto* s = new Sequence(std::move(actions));
    s->autorelease();
    return s;
}

Action* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& a : actions_) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return create(std::move(copies));
}

void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current_ = -1;
    finished_ = 0;
}

void Sequence::stop() {
    if (current_ >= 0) actions_[current_]->stop();
    current_ = -1;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (actions_.empty() || finished_ >= static_cast<int>(actions_.size())) return;
    Node* target = target_;
    const double now = t >= 1 ? duration_ : t * static_cast<double>(duration_);
    const int n = static_cast<int>(actions_.size());
    // Index of the action covering `now`: the first that ends after it (the last when all have).
    int k = n - 1;
    if (t < 1) {
        for (int i = finished_; i < n; ++i) if (now < ends_[i]) { k = i; break; }
    }
    // Complete every action before k.
    while (finished_ < k) {
        int i = finished_;
        FiniteTimeAction* a = actions_[i].get();
        if (current_ != i) { a->startWithTarget(target); current_ = i; }
        a->update(1);
        a->stop();
        current_ = -1;
        ++finished_;
        if (!target_) return;  // stopped from inside a call-back
    }
    FiniteTimeAction* a = actions_[k].get();
    if (current_ != k) { a->startWithTarget(target); current_ = k; }
    const double begin = k == 0 ? 0 : ends_[k - 1];
    const double d = a->getDuration();
    float local = d > 0 ? static_cast<float>(std::clamp((now - begin) / d, 0.0, 1.0)) : 1.0f;
    if (t >= 1) local = 1;
    a->update(local);
    if (t >= 1 && current_ == k) {
        a->stop();
        current_ = -1;
        finished_ = n;
    }
}

// ---- spawn

Spawn::Spawn(std::vector<FiniteTimeAction*> actions) : ActionInterval(0) {
    float longest = 0;
    for (auto* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    duration_ = longest;
}

Spawn* Spawn::create(std::vector<FiniteTimeAction*> actions) {
    auto* s = new Spawn(std::move(actions));
    s->autorelease();
    return s;
}

Action* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& a : actions_) copies.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return create(std::move(copies));
}

void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    stopped_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(t);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) if (!stopped_[i]) { actions_[i]->stop(); stopped_[i] = true; }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    const double now = t * static_cast<double>(duration_);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (stopped_[i]) continue;
        const double d = actions_[i]->getDuration();
        float local = (t >= 1 || d <= 0) ? 1.0f : static_cast<float>(std::min(1.0, now / d));
        actions_[i]->update(local);
        if (local >= 1 && t < 1 && d < duration_) { actions_[i]->stop(); stopped_[i] = true; }
    }
}

// ---- repeat

Repeat::Repeat(FiniteTimeAction* a, unsigned times)
    : ActionInterval(a->getDuration() * static_cast<float>(times)), inner_(a), times_(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat(action, times);
    r->autorelease();
    return r;
}

Action* Repeat::clone() const { return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_); }

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    completed_ = 0;
    innerRunning_ = false;
    if (times_ > 0) { inner_->startWithTarget(t); innerRunning_ = true; }
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    Node* target = target_;
    const double runs = t >= 1 ? times_ : t * static_cast<double>(times_);
    const unsigned whole = static_cast<unsigned>(std::floor(runs + kTimeEpsilon));
    while (completed_ < std::min(whole, times_)) {
        if (!innerRunning_) { inner_->startWithTarget(target); innerRunning_ = true; }
        inner_->update(1);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
        if (!target_) return;
        if (completed_ < times_) { inner_->startWithTarget(target); innerRunning_ = true; }
    }
    if (completed_ < times_) {
        if (!innerRunning_) { inner_->startWithTarget(target); innerRunning_ = true; }
        inner_->update(static_cast<float>(std::clamp(runs - completed_, 0.0, 1.0)));
    }
}

// ---- repeat forever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever(action);
    r->autorelease();
    return r;
}

Action* RepeatForever::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }

void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    inner_->startWithTarget(t);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    inner_->step(dt);
    if (target_ && inner_->isDone()) {
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        inner_->step(0);  // the start state of the next round
        if (over > kTimeEpsilon) inner_->step(static_cast<float>(over));
    }
}

// ---- eases

void ActionEase::startWithTarget(Node* t) { ActionInterval::startWithTarget(t); inner_->startWithTarget(t); }
void ActionEase::stop() { inner_->stop(); ActionInterval::stop(); }

namespace ease {
float backIn(float t) {
    const float s = 1.70158f;
    return t * t * ((s + 1) * t - s);
}
float backOut(float t) {
    const float s = 1.70158f;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace ease

float EaseBackIn::ease(float t) const { return t <= 0 ? 0 : t >= 1 ? 1 : ease::backIn(t); }
float EaseBackOut::ease(float t) const { return t <= 0 ? 0 : t >= 1 ? 1 : ease::backOut(t); }
float EaseBounceOut::ease(float t) const { return t <= 0 ? 0 : t >= 1 ? 1 : ease::bounceOut(t); }

EaseBackIn* EaseBackIn::create(ActionInterval* a) { auto* e = new EaseBackIn(a); e->autorelease(); return e; }
EaseBackOut* EaseBackOut::create(ActionInterval* a) { auto* e = new EaseBackOut(a); e->autorelease(); return e; }
EaseBounceOut* EaseBounceOut::create(ActionInterval* a) { auto* e = new EaseBounceOut(a); e->autorelease(); return e; }
Action* EaseBackIn::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }
Action* EaseBackOut::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }
Action* EaseBounceOut::clone() const { return create(static_cast<ActionInterval*>(inner_->clone())); }

// ---- manager

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        entries_.push_back(std::make_unique<Entry>());
        e = entries_.back().get();
        e->target = target;
        byTarget_[target] = e;
        e->paused = paused;
    }
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // Stopping may run code that touches the manager again; detach the list first.
    auto actions = std::move(e->actions);
    e->actions.clear();
    e->dead = true;
    dirty_ = true;
    byTarget_.erase(target);
    for (auto& a : actions) if (a && a->getTarget()) a->stop();
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_) {
        if (e->dead) continue;
        for (auto& a : e->actions) {
            if (a.get() == action) {
                RefPtr<Action> keep = a;
                a = nullptr;
                dirty_ = true;
                if (keep->getTarget()) keep->stop();
                if (!updating_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) {
        if (a && a->getTag() == tag) { removeAction(a.get()); return; }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions) if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    size_t n = 0;
    for (auto& a : e->actions) n += a != nullptr;
    return n;
}

void ActionManager::pauseTarget(const Node* target) { if (Entry* e = find(target)) e->paused = true; }
void ActionManager::resumeTarget(const Node* target) { if (Entry* e = find(target)) e->paused = false; }
bool ActionManager::isTargetPaused(const Node* target) const { Entry* e = find(target); return e && e->paused; }

void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (auto& e : entries_) if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    for (auto& e : entries_) {
        std::erase(e->actions, nullptr);
        if (e->actions.empty() && !e->dead) { e->dead = true; byTarget_.erase(e->target); }
    }
    std::erase_if(entries_, [](auto& e) { return e->dead; });
}

void ActionManager::update(float dt) {
    ++updating_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead || e->paused) continue;
        RefPtr<Node> keepTarget(e->target);
        for (size_t j = 0; j < e->actions.size(); ++j) {
            if (e->dead || e->paused) break;
            RefPtr<Action> a = e->actions[j];
            if (!a) continue;
            a->step(dt);
            if (e->dead) break;
            if (a->isDone() && j < e->actions.size() && e->actions[j] == a) {
                e->actions[j] = nullptr;
                dirty_ = true;
                if (a->getTarget()) a->stop();
            }
        }
        // keepTarget may drop the last reference here; the node's destructor marks its entry dead.
    }
    if (--updating_ == 0) compact();
}

bool ActionManager::hasRunningActions() const {
    for (const auto& e : entries_) {
        if (e->dead || e->paused) continue;
        for (const auto& a : e->actions) if (a) return true;
    }
    return false;
}

}  // namespace ve
