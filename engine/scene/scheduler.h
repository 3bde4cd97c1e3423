#pragma once
// Per-frame callbacks per target.
//
// Each frame, update callbacks run first, in ascending priority and, at equal
// priority, in the order they were scheduled; then the named timers, target by
// target in the order the targets were first scheduled, each target's timers in the
// order they were made. A paused target's callbacks do not run and its timers do not
// advance. Changes made from inside a callback are safe: a removed callback never
// runs again, a new one first runs in the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ve {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kForever = 0xffffffffu;

    void scheduleUpdate(const void* target, int priority, Callback fn, bool paused);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;

    // Runs `fn(elapsed)` every `interval` seconds (0: every frame), `repeat` more times
    // after the first (kForever: until unscheduled), the first time after `delay`.
    void schedule(const void* target, const std::string& key, Callback fn, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    void unscheduleAll(const void* target);
    void unscheduleEverything();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Time scale applied to every dt (1 by default).
    void setTimeScale(float s) { timeScale_ = s; }
    float timeScale() const { return timeScale_; }

    void update(float dt);

    // Seconds until a callback next runs (scaled time back to real time): 0 when a
    // per-frame callback is live, infinity when nothing is scheduled.
    double secondsToNextRun() const;
    // How many timed (not per-frame) callbacks have run so far.
    uint64_t timedRuns() const { return timedRuns_; }

private:
    struct Timer {
        std::string key;
        Callback fn;
        float interval = 0;
        double elapsed = 0;
        unsigned repeat = kForever;
        unsigned runs = 0;
        float delay = 0;
        bool waitingDelay = false;
        bool dead = false;
    };
    struct Entry {
        const void* target = nullptr;
        uint64_t order = 0;
        bool paused = false;
        bool hasUpdate = false;
        bool updateDead = false;
        int priority = 0;
        uint64_t updateOrder = 0;
        Callback updateFn;
        std::vector<std::unique_ptr<Timer>> timers;
        bool dead = false;
    };
    Entry& entryFor(const void* target, bool paused);
    Entry* find(const void* target) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;  // order of first scheduling
    std::unordered_map<const void*, Entry*> byTarget_;
    std::vector<Entry*> updates_;  // sorted by (priority, updateOrder)
    uint64_t serial_ = 0;
    int updating_ = 0;
    bool dirty_ = false;  // something was marked dead since the last compaction
    float timeScale_ = 1;
    uint64_t timedRuns_ = 0;
};

}  // namespace ve
