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

TEST_F(DirectorTest, ShowAllScalesUniformlyAndLetterboxesTouchesAndPixelsAlike) {
    Director& d = Director::instance();
    d.setDesignResolutionSize(614, 1024, ResolutionPolicy::ShowAll);
    struct Case { int w, h; Rect area; };
    for (const Case& c : {Case{614, 1024, {0, 0, 614, 1024}}, Case{1280, 800, {400, 0, 479.6875f, 800}},
                          Case{614, 2048, {0, 512, 614, 1024}}, Case{1228, 2048, {0, 0, 1228, 2048}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        d.setFrameSize(c.w, c.h);
        EXPECT_EQ(d.designRectInPixels(c.w, c.h), c.area);
        const float s = c.area.size.width / 614;
        EXPECT_FLOAT_EQ(c.area.size.height / 1024, s);  // the same scale both ways
        // The design's corners land on the area's corners, and back.
        EXPECT_EQ(d.convertToUI({0, 0}), Vec2(c.area.minX(), c.area.maxY()));
        EXPECT_EQ(d.convertToUI({614, 1024}), Vec2(c.area.maxX(), c.area.minY()));
        const Vec2 mid = d.convertToGL({c.area.midX(), c.area.midY()});
        EXPECT_NEAR(mid.x, 307, 1e-3);
        EXPECT_NEAR(mid.y, 512, 1e-3);
        const AffineTransform px = d.worldToPixels(c.w, c.h);
        EXPECT_EQ(px.apply({614, 0}), Vec2(c.area.maxX(), c.area.maxY()));
    }
    d.setDesignResolutionSize(614, 1024, ResolutionPolicy::ExactFit);
    d.setFrameSize(614, 1024);
}
