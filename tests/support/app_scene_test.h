#pragma once
// The base of the application's scene tests: the test stage (support/app_stage.h) for
// each test, frames of 1/60 s, and touches, taps and keys given in design points.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/ref.h"
#include "engine/scene/director.h"
#include "support/app_stage.h"

namespace testing_support {

class AppSceneTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60;

    void SetUp() override { stage_ = std::make_unique<AppStage>(); }
    void TearDown() override {
        stage_.reset();
        pool_.drain();
    }

    host::RecordingHost& host() { return stage_->host(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) ve::Director::instance().mainLoop(kStep);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    // One phase of finger 0 at a point of the design area, dispatched in one frame.
    void touch(ve::TouchPhase phase, ve::Point at) {
        ve::Director& d = ve::Director::instance();
        d.queueTouches(phase, {{0, d.convertToUI(at)}});
        frames(1);
    }
    void tapAt(ve::Point at) {
        touch(ve::TouchPhase::Began, at);
        touch(ve::TouchPhase::Ended, at);
    }
    // A tap on the centre of a node (it must be on screen).
    void tapCentre(ve::Node* node) {
        ASSERT_NE(node, nullptr);
        const ve::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace(ve::Point(s.width / 2, s.height / 2)));
    }
    void back() {
        ve::Director::instance().queueBack();
        frames(1);
    }
    void key(int code) {
        ve::Director::instance().queueKey(code);
        frames(1);
    }
    // The wheel turned with the pointer in the middle of the window.
    void wheel(float notches) {
        ve::Director::instance().queueWheel({307, 512}, notches);
        frames(1);
    }

private:
    std::unique_ptr<AppStage> stage_;
    ve::AutoreleasePool pool_;
};

}  // namespace testing_support
