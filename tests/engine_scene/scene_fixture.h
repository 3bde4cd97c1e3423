#pragma once
// A clean director for each test, with its own autorelease pool.
#include <gtest/gtest.h>

#include "engine/base/ref.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        ve::Director::instance().reset();
        ve::Director::instance().setDesignResolutionSize(614, 1024);
        ve::Director::instance().setFrameSize(614, 1024);
    }
    void TearDown() override {
        ve::Director::instance().reset();
        pool_.drain();
    }
    // A running scene to put nodes on.
    ve::Scene* stage() {
        if (!ve::Director::instance().getRunningScene()) ve::Director::instance().runWithScene(ve::Scene::create());
        return ve::Director::instance().getRunningScene();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) ve::Director::instance().mainLoop(dt);
    }
    ve::AutoreleasePool pool_;
};
