// Pausing and resuming a subtree of a running scene.
#include <gtest/gtest.h>

#include "engine/scene/action.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_Function.h"

namespace {

TEST(RecursivePause, StopsTimeAndInputOfTheWholeSubtree) {
    ve::AutoreleasePool pool;
    auto& director = ve::Director::instance();
    director.reset();
    director.setDesignResolutionSize(614, 1024);
    director.setFrameSize(614, 1024);
    auto* scene = ve::Scene::create();
    auto* panel = ve::Layer::create();
    auto* row = ve::Node::create();
    auto* outside = ve::Node::create();
    scene->addChild(panel);
    panel->addChild(row);
    scene->addChild(outside);
    panel->setTouchEnabled(true);
    panel->setKeypadEnabled(true);
    int ticks = 0, outsideTicks = 0;
    row->schedule([&](float) { ++ticks; }, "tick");
    outside->schedule([&](float) { ++outsideTicks; }, "tick");
    row->runAction(ve::MoveBy::create(1.0f, {60, 0}));
    director.runWithScene(scene);
    director.mainLoop(0.1f);
    ASSERT_EQ(ticks, 1);
    float x = row->getPosition().x;

    ORV_Function::recursivelyPause(panel);
    EXPECT_FALSE(panel->isTouchEnabled());
    EXPECT_FALSE(panel->isKeypadEnabled());
    EXPECT_TRUE(row->isSchedulerAndActionsPaused());
    for (int i = 0; i < 5; ++i) director.mainLoop(0.1f);
    EXPECT_EQ(ticks, 1) << "callbacks of descendants wait";
    EXPECT_FLOAT_EQ(row->getPosition().x, x) << "so do their actions";
    EXPECT_EQ(outsideTicks, 6) << "the rest of the scene goes on";

    ORV_Function::recursivelyResume(panel);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_TRUE(panel->isKeypadEnabled());
    director.mainLoop(0.1f);
    EXPECT_EQ(ticks, 2);
    EXPECT_GT(row->getPosition().x, x);
    ORV_Function::recursivelyPause(nullptr);
    director.reset();
}

}  // namespace
