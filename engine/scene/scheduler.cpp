#include "engine/scene/scheduler.h"

#include <algorithm>
#include <limits>

namespace ve {

Scheduler::Entry* Scheduler::find(const void* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() || it->second->dead ? nullptr : it->second;
}

Scheduler::Entry& Scheduler::entryFor(const void* target, bool paused) {
    if (Entry* e = find(target)) return *e;
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->order = ++serial_;
    e->paused = paused;
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    byTarget_[target] = raw;  // replaces a dead entry of the same address
    return *raw;
}

void Scheduler::scheduleUpdate(const void* target, int priority, Callback fn, bool paused) {
    Entry& e = entryFor(target, paused);
    if (e.hasUpdate && !e.updateDead) { e.updateFn = std::move(fn); return; }
    bool wasListed = e.hasUpdate;  // dead but not yet compacted
    e.hasUpdate = true;
    e.updateDead = false;
    e.priority = priority;
    e.updateOrder = ++serial_;
    e.updateFn = std::move(fn);
    if (wasListed) { std::erase(updates_, &e); e.hasUpdate = true; }
    auto at = std::upper_bound(updates_.begin(), updates_.end(), &e, [](const Entry* a, const Entry* b) {
        return a->priority != b->priority ? a->priority < b->priority : a->updateOrder < b->updateOrder;
    });
    updates_.insert(at, &e);
}

void Scheduler::unscheduleUpdate(const void* target) {
    Entry* e = find(target);
    if (!e || !e->hasUpdate) return;
    e->updateDead = true;
    dirty_ = true;
    if (!updating_) compact();
}

bool Scheduler::hasUpdate(const void* target) const {
    Entry* e = find(target);
    return e && e->hasUpdate && !e->updateDead;
}

void Scheduler::schedule(const void* target, const std::string& key, Callback fn, float interval,
                         unsigned repeat, float delay, bool paused) {
    Entry& e = entryFor(target, paused);
    for (auto& t : e.timers) {
        if (!t->dead && t->key == key) {  // already scheduled: new interval, same timer
            t->interval = interval;
            t->fn = std::move(fn);
            return;
        }
    }
    auto t = std::make_unique<Timer>();
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval < 0 ? 0 : interval;
    t->repeat = repeat;
    t->delay = delay;
    t->waitingDelay = delay > 0;
    e.timers.push_back(std::move(t));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    Entry* e = find(target);
    if (!e) return;
    for (auto& t : e->timers) if (t->key == key) t->dead = true;
    dirty_ = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    Entry* e = find(target);
    if (!e) return false;
    for (auto& t : e->timers) if (!t->dead && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAll(const void* target) {
    Entry* e = find(target);
    if (!e) return;
    e->dead = true;
    e->updateDead = true;
    for (auto& t : e->timers) t->dead = true;
    byTarget_.erase(target);
    dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleEverything() {
    for (auto& e : entries_) {
        e->dead = true;
        e->updateDead = true;
        for (auto& t : e->timers) t->dead = true;
    }
    byTarget_.clear();
    dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) {
    // Targets without callbacks have no entry; what they schedule later says itself whether it starts paused.
    if (Entry* e = find(target)) e->paused = true;
}

void Scheduler::resumeTarget(const void* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void Scheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::erase_if(updates_, [](Entry* e) {
        if (e->updateDead) { e->hasUpdate = false; e->updateFn = nullptr; return true; }
        return false;
    });
    for (auto& e : entries_) std::erase_if(e->timers, [](auto& t) { return t->dead; });
    std::erase_if(entries_, [](auto& e) { return e->dead; });
}

void Scheduler::update(float rawDt) {
    const float dt = rawDt * timeScale_;
    ++updating_;
    // Update callbacks; the list may not change order while walked (new ones are
    // inserted, but only entries that existed at the start are visited).
    std::vector<Entry*> updates = updates_;
    for (Entry* e : updates) {
        if (e->dead || e->updateDead || e->paused || !e->hasUpdate) continue;
        Callback fn = e->updateFn;  // copy: the callback may unschedule itself
        fn(dt);
    }
    const size_t entryCount = entries_.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead || e->paused) continue;
        const size_t timerCount = e->timers.size();
        for (size_t j = 0; j < timerCount && !e->dead && !e->paused; ++j) {
            Timer* t = e->timers[j].get();
            if (t->dead) continue;
            t->elapsed += dt;
            if (t->waitingDelay) {
                if (t->elapsed + 1e-6 < t->delay) continue;
                t->waitingDelay = false;
                t->elapsed -= t->delay;
                Callback fn = t->fn;
                ++t->runs;
                ++timedRuns_;
                if (t->repeat != kForever && t->runs > t->repeat) { t->dead = true; dirty_ = true; }
                fn(static_cast<float>(t->delay + t->elapsed));
                t->elapsed = 0;
                continue;
            }
            if (t->elapsed + 1e-6 < t->interval) continue;
            float elapsed = static_cast<float>(t->elapsed);
            t->elapsed = 0;
            ++t->runs;
            if (t->interval > 0) ++timedRuns_;
            if (t->repeat != kForever && t->runs > t->repeat) { t->dead = true; dirty_ = true; }
            Callback fn = t->fn;
            fn(elapsed);
        }
    }
    if (--updating_ == 0) compact();
}

double Scheduler::secondsToNextRun() const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& e : entries_) {
        if (e->dead || e->paused) continue;
        if (e->hasUpdate && !e->updateDead) return 0;
        for (const auto& t : e->timers) {
            if (t->dead) continue;
            const double due = t->waitingDelay ? t->delay : t->interval;
            if (due <= 0) return 0;
            next = std::min(next, std::max(0.0, due - t->elapsed));
        }
    }
    if (timeScale_ <= 0) return std::numeric_limits<double>::infinity();
    return next / timeScale_;
}

}  // namespace ve
