#include "engine/base/main_thread.h"
#include "engine/services/clock.h"
#include "scene_fixture.h"

using namespace ve;

namespace {
struct Tracked : Scene {
    std::vector<std::string>* log;
    std::string name;
    void onEnter() override { Scene::onEnter(); log->push_back(name + ".enter"); }
    void onExit() override { log->push_back(name + ".exit"); Scene::onExit(); }
    void cleanup() override { log->push_back(name + ".cleanup"); Scene::cleanup(); }
};
}  // namespace

class DirectorTest : public SceneTest {
protected:
    Tracked* scene(const std::string& name) {
        auto* s = makeAutoreleased<Tracked>();
        s->log = &log;
        s->name = name;
        return s;
    }
    std::vector<std::string> log;
};

TEST_F(DirectorTest, ReplacePushAndPop) {
    Director& d = Director::instance();
    d.runWithScene(scene("a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter"}));
    d.replaceScene(scene("b"));
    EXPECT_EQ(log.size(), 1u);  // takes over in the frame
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.enter", "a.exit", "a.cleanup", "b.enter"}));
    log.clear();
    d.pushScene(scene("c"));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b.exit", "c.enter"}));
    EXPECT_EQ(d.sceneStackSize(), 2u);
    log.clear();
    d.popScene();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c.exit", "c.cleanup", "b.enter"}));
    EXPECT_EQ(d.sceneStackSize(), 1u);
    d.popScene();
    EXPECT_TRUE(d.isEnding());
}

TEST_F(DirectorTest, FrameOrderIsInputSchedulerActionsTasksThenSwitch) {
    Director& d = Director::instance();
    std::vector<std::string> order;
    struct L : Layer {
        std::vector<std::string>* order;
        void onTouchesBegan(const TouchList&) override { order->push_back("touch"); }
    };
    auto* l = makeAutoreleased<L>();
    l->order = &order;
    l->setTouchEnabled(true);
    stage()->addChild(l);
    l->schedule([&](float) { order.push_back("scheduler"); }, "s");
    l->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { order.push_back("action"); }), DelayTime::create(1))));
    main_thread::post([&] { order.push_back("task"); });
    d.queueTouches(TouchPhase::Began, {{0, {1, 1}}});
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"touch", "scheduler", "action", "task"}));
}

TEST_F(DirectorTest, PinnedClockAdvancesWithTheFrames) {
    Clock::instance().pin({1700000000, 0});
    frames(60, 1.0f / 60);
    EXPECT_EQ(Clock::instance().nowSeconds(), 1700000001);
    Clock::instance().unpin();
}

TEST_F(DirectorTest, StoppedAnimationStepsNothing) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(2);
    Director::instance().stopAnimation();
    float x = n->getPositionX();
    frames(10);
    EXPECT_EQ(n->getPositionX(), x);
    Director::instance().startAnimation();
    frames(1);
    EXPECT_GT(n->getPositionX(), x);
}

TEST_F(DirectorTest, ViewAndWorldConversionsUseExactFit) {
    Director& d = Director::instance();
    d.setFrameSize(1228, 1024);  // stretched twice as wide
    EXPECT_EQ(d.convertToGL({1228, 0}), Vec2(614, 1024));
    EXPECT_EQ(d.convertToUI({307, 0}), Vec2(614, 1024));
}
