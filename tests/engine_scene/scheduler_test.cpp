#include "scene_fixture.h"

using namespace ve;

class SchedulerTest : public SceneTest {};

TEST_F(SchedulerTest, UpdatesByPriorityThenTimersInOrderOfScheduling) {
    Scheduler s;
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0, d = 0;
    s.schedule(&a, "t1", [&](float) { order.push_back("a.t1"); }, 0, Scheduler::kForever, 0, false);
    s.scheduleUpdate(&b, 5, [&](float) { order.push_back("b.update"); }, false);
    s.scheduleUpdate(&c, -1, [&](float) { order.push_back("c.update"); }, false);
    s.scheduleUpdate(&d, 5, [&](float) { order.push_back("d.update"); }, false);
    s.schedule(&a, "t2", [&](float) { order.push_back("a.t2"); }, 0, Scheduler::kForever, 0, false);
    s.schedule(&c, "t1", [&](float) { order.push_back("c.t1"); }, 0, Scheduler::kForever, 0, false);
    s.update(0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"c.update", "b.update", "d.update", "a.t1", "a.t2", "c.t1"}));
}

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    struct Case { const char* what; float interval; unsigned repeat; float delay; float dt; int steps; int runs; };
    const Case cases[] = {
        {"every frame", 0, Scheduler::kForever, 0, 0.1f, 5, 5},
        {"every 0.25 s at 0.1 s steps", 0.25f, Scheduler::kForever, 0, 0.1f, 10, 3},
        {"once after a delay", 0, 0, 0.5f, 0.1f, 10, 1},
        {"repeat 2 more times after the first", 0, 2, 0, 0.1f, 10, 3},
        {"delay then every 0.2 s", 0.2f, Scheduler::kForever, 0.3f, 0.1f, 10, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scheduler s;
        int target = 0, runs = 0;
        s.schedule(&target, "k", [&](float) { ++runs; }, c.interval, c.repeat, c.delay, false);
        for (int i = 0; i < c.steps; ++i) s.update(c.dt);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(SchedulerTest, CallbackSeesTheTimeSinceItsLastRun) {
    Scheduler s;
    int target = 0;
    std::vector<float> seen;
    s.schedule(&target, "k", [&](float e) { seen.push_back(e); }, 0.25f, Scheduler::kForever, 0, false);
    for (int i = 0; i < 6; ++i) s.update(0.1f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.3f, 1e-5);
    EXPECT_NEAR(seen[1], 0.3f, 1e-5);
}

TEST_F(SchedulerTest, ChangesFromInsideACallbackAreSafe) {
    Scheduler s;
    int a = 0, b = 0;
    int aRuns = 0, bRuns = 0, lateRuns = 0;
    s.schedule(&a, "self", [&](float) { ++aRuns; s.unschedule(&a, "self"); }, 0, Scheduler::kForever, 0, false);
    s.schedule(&a, "other", [&](float) {
        s.unscheduleAll(&b);
        s.schedule(&a, "late", [&](float) { ++lateRuns; }, 0, Scheduler::kForever, 0, false);
    }, 0, Scheduler::kForever, 0, false);
    s.schedule(&b, "b", [&](float) { ++bRuns; }, 0, Scheduler::kForever, 0, false);
    s.update(0.1f);
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(bRuns, 0);     // removed earlier in the same frame
    EXPECT_EQ(lateRuns, 0);  // new: from the next frame on
    s.update(0.1f);
    EXPECT_EQ(aRuns, 1);
    EXPECT_EQ(lateRuns, 1);
}

TEST_F(SchedulerTest, PausedTargetNeitherRunsNorAdvances) {
    Scheduler s;
    int t = 0, runs = 0;
    s.schedule(&t, "k", [&](float) { ++runs; }, 0.3f, Scheduler::kForever, 0, false);
    s.update(0.2f);
    s.pauseTarget(&t);
    for (int i = 0; i < 10; ++i) s.update(0.2f);
    EXPECT_EQ(runs, 0);
    s.resumeTarget(&t);
    s.update(0.1f);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, NodeCallbacksFollowTheStage) {
    RefPtr<Node> n = Node::create();  // held: each frame drains the autorelease pool
    float total = 0;
    n->schedule([&](float dt) { total += dt; }, "count");
    frames(3);
    EXPECT_EQ(total, 0);  // not on stage yet
    stage()->addChild(n.get());
    frames(3, 0.5f);
    EXPECT_FLOAT_EQ(total, 1.5f);
    n->removeFromParent(false);  // off stage, kept: paused
    frames(3, 0.5f);
    EXPECT_FLOAT_EQ(total, 1.5f);
    stage()->addChild(n.get());
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(total, 2.0f);
    n->removeFromParent(true);  // with clean-up: gone for good
    stage()->addChild(n.get());
    frames(1, 0.5f);
    EXPECT_FLOAT_EQ(total, 2.0f);
}

namespace {
struct Ticker : Node {
    int ticks = 0;
    void tick(float) { ++ticks; }
};
}  // namespace

TEST_F(SchedulerTest, MemberFunctionCallbacksAreKeyedByTheMember) {
    auto* t = makeAutoreleased<Ticker>();
    stage()->addChild(t);
    t->schedule(&Ticker::tick);
    EXPECT_TRUE(t->isScheduled(&Ticker::tick));
    frames(2);
    t->unschedule(&Ticker::tick);
    frames(2);
    EXPECT_EQ(t->ticks, 2);
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
}
