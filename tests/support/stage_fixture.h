#pragma once
// A headless stage for widget tests: a fresh director on the 614 × 1024 design area with
// a running scene, the clock pinned so that it moves 1/60 s with every frame (touch
// durations are exact), and touches given in design points.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/services/clock.h"

namespace testing_support {

class StageTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        ve::Director& d = ve::Director::instance();
        d.reset();
        d.setDesignResolutionSize(614, 1024);
        d.setFrameSize(614, 1024);
        d.runWithScene(ve::Scene::create());
        ve::Clock::instance().pin({1700000000, 0});
    }
    void TearDown() override {
        ve::Director::instance().reset();
        ve::Clock::instance().unpin();
        pool_.drain();
    }

    ve::Scene* stage() { return ve::Director::instance().getRunningScene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) ve::Director::instance().mainLoop(kFrame);
    }
    // One touch phase of finger 0 (or fingers 0, 1, ...), dispatched in one frame.
    void touch(ve::TouchPhase phase, std::vector<ve::Point> fingers) {
        std::vector<std::pair<int, ve::Vec2>> t;
        for (size_t i = 0; i < fingers.size(); ++i)
            t.push_back({static_cast<int>(i), ve::Director::instance().convertToUI(fingers[i])});
        ve::Director::instance().queueTouches(phase, t);
        frames(1);
    }
    void down(ve::Point p) { touch(ve::TouchPhase::Began, {p}); }
    void moveTo(ve::Point p) { touch(ve::TouchPhase::Moved, {p}); }
    void up(ve::Point p) { touch(ve::TouchPhase::Ended, {p}); }
    void tap(ve::Point p) { down(p); up(p); }
    // A one-finger swipe lasting `ms` milliseconds (whole frames): down, evenly spaced
    // moves, and the lift `ms` after the touch began.
    void swipe(ve::Point from, ve::Point to, int ms) {
        int steps = ms * 60 / 1000;
        down(from);
        for (int i = 1; i < steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / (steps - 1)));
        up(to);
    }

    ve::AutoreleasePool pool_;
};

}  // namespace testing_support
