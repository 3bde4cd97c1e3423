#include <cmath>

#include "scene_fixture.h"

using namespace ve;

namespace {
struct Timing {
    const char* what;
    float duration;
    float dt;
    int framesUntilDone;  // frames after the one in which the action starts
};
}  // namespace

class ActionTest : public SceneTest {};

TEST_F(ActionTest, IntervalFinishesAfterItsDurationAtTheChosenStep) {
    // The frame that starts an action shows time 0; each later frame adds dt.
    const Timing cases[] = {
        {"six 1/60 steps make 0.1 s", 0.1f, 1.0f / 60, 6},
        {"twelve 1/60 steps make 0.2 s", 0.2f, 1.0f / 60, 12},
        {"a step longer than the action", 0.1f, 0.5f, 1},
        {"steps that do not divide the duration", 0.25f, 0.1f, 3},
        {"zero duration is done at once", 0.0f, 1.0f / 60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        stage()->addChild(n);
        n->runAction(MoveTo::create(c.duration, {100, 0}));
        int frames = 0;
        Director::instance().mainLoop(c.dt);  // the start frame
        while (n->numberOfRunningActions() > 0 && frames < 100) { Director::instance().mainLoop(c.dt); ++frames; }
        EXPECT_EQ(frames, c.framesUntilDone);
        EXPECT_FLOAT_EQ(n->getPositionX(), 100);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, BasicChangesReachTheirEndStates) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->setPosition(10, 20);
    n->setScale(2);
    n->setRotation(350);
    n->setOpacity(200);
    n->runAction(Spawn::create(MoveBy::create(0.5f, {5, -5}), ScaleBy::create(0.5f, 1.5f),
                               RotateTo::create(0.5f, 10), FadeOut::create(0.5f)));
    frames(40);
    EXPECT_EQ(n->getPosition(), Vec2(15, 15));
    EXPECT_FLOAT_EQ(n->getScale(), 3);
    EXPECT_NEAR(std::fmod(n->getRotation() + 360, 360), 10, 1e-3);  // the short way round, through 0
    EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(ActionTest, RotateToTakesTheShortWayHalfwayThrough) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->setRotation(350);
    n->runAction(RotateTo::create(1.0f, 10));
    frames(1);        // start
    frames(30);       // half of 1 s at 1/60
    EXPECT_NEAR(n->getRotation(), 360, 0.01);
}

TEST_F(ActionTest, SequenceRunsEveryCallBackOnceEvenWhenAStepSkipsPastThem) {
    Node* n = Node::create();
    stage()->addChild(n);
    std::vector<int> order;
    n->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }), DelayTime::create(0.1f),
                                  CallFunc::create([&] { order.push_back(2); }), DelayTime::create(0.1f),
                                  CallFunc::create([&] { order.push_back(3); })));
    frames(1);
    EXPECT_EQ(order, std::vector<int>({1}));  // a leading call-back acts in the start frame
    frames(1, 1.0f);                          // one big step covers everything else
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ClickBounceTellsAboutTwoTenthsOfASecondLater) {
    // scale up 0.1 s, back 0.1 s, then the call-back: 12 frames at 1/60 after the start frame.
    Node* n = Node::create();
    stage()->addChild(n);
    int calls = 0;
    n->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                  CallFunc::create([&] { ++calls; })));
    frames(1);
    frames(6);
    EXPECT_FLOAT_EQ(n->getScale(), 1.1f);
    frames(5);
    EXPECT_EQ(calls, 0);
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
}

TEST_F(ActionTest, RepeatCountsRoundsAndRepeatForeverCarriesTheOvershoot) {
    Node* n = Node::create();
    stage()->addChild(n);
    int rounds = 0;
    n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++rounds; })), 3));
    frames(1);
    frames(1, 0.25f);
    EXPECT_EQ(rounds, 2);
    frames(1, 1.0f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);

    Node* m = Node::create();
    stage()->addChild(m);
    m->runAction(RepeatForever::create(MoveBy::create(1.0f, {10, 0})));
    frames(1);
    frames(1, 1.25f);  // one round and a quarter of the next
    EXPECT_NEAR(m->getPositionX(), 12.5f, 1e-3);
    EXPECT_EQ(m->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, EaseCurvesAtChosenPoints) {
    struct Point { const char* name; float (*curve)(float); float t, value; };
    const Point points[] = {
        {"back in dips below zero", ease::backIn, 0.2f, -0.0464506f},
        {"back in at half", ease::backIn, 0.5f, -0.0876975f},
        {"back out overshoots", ease::backOut, 0.5f, 1.0876975f},
        {"back out near the end", ease::backOut, 0.8f, 1.0464506f},
        {"bounce out first arc", ease::bounceOut, 0.2f, 0.3025f},
        {"bounce out second arc", ease::bounceOut, 0.5f, 0.765625f},
        {"bounce out third arc", ease::bounceOut, 0.8f, 0.94f},
        {"bounce out last arc", ease::bounceOut, 0.95f, 0.9845313f},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(p.curve(p.t), p.value, 1e-4);
    }
    for (auto curve : {ease::backIn, ease::backOut, ease::bounceOut}) {
        EXPECT_NEAR(curve(0), 0, 1e-6);
        EXPECT_NEAR(curve(1), 1, 1e-6);
    }
}

TEST_F(ActionTest, EasedMoveEndsExactlyOnTarget) {
    Node* n = Node::create();
    stage()->addChild(n);
    n->runAction(EaseBackOut::create(MoveTo::create(0.3f, {0, 500})));
    frames(1);
    frames(9);  // 0.15 s: past halfway, overshooting? not yet; just moving
    EXPECT_GT(n->getPositionY(), 250);
    frames(20);
    EXPECT_FLOAT_EQ(n->getPositionY(), 500);
}

TEST_F(ActionTest, StopByTagStopsOnlyThatAction) {
    Node* n = Node::create();
    stage()->addChild(n);
    Action* blink = RepeatForever::create(Sequence::create(FadeOut::create(0.1f), FadeIn::create(0.1f)));
    blink->setTag(7);
    n->runAction(blink);
    n->runAction(MoveBy::create(1, {10, 0}));
    frames(3);
    EXPECT_EQ(n->getActionByTag(7), blink);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->stopActionByTag(7);  // nothing left of that tag: no effect
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

TEST_F(ActionTest, CallBackMayRemoveItsOwnNode) {
    Node* parent = stage();
    RefPtr<Node> watch;
    {
        Node* n = Node::create();
        parent->addChild(n);
        n->runAction(Sequence::create(DelayTime::create(0.05f), CallFuncN::create([](Node* self) {
                                          self->removeFromParent(true);
                                      }),
                                      MoveBy::create(1, {1, 0})));
        n->runAction(MoveBy::create(1, {0, 1}));
    }
    pool_.drain();  // only the parent holds it now
    frames(10);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    frames(2);  // nothing of the gone node runs any more
}

TEST_F(ActionTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    RefPtr<Node> n = Node::create();  // held: each frame drains the autorelease pool
    n->runAction(MoveTo::create(0.1f, {50, 0}));
    frames(20);
    EXPECT_EQ(n->getPositionX(), 0);
    stage()->addChild(n.get());
    frames(20);
    EXPECT_EQ(n->getPositionX(), 50);
}

TEST_F(ActionTest, PausedNodeHoldsItsActionsAndCallbacks) {
    Node* n = Node::create();
    stage()->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick");
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(2);
    n->pauseSchedulerAndActions();
    float x = n->getPositionX();
    int t = ticks;
    frames(10);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_EQ(ticks, t);
    n->resumeSchedulerAndActions();
    frames(1);
    EXPECT_GT(n->getPositionX(), x);
    EXPECT_EQ(ticks, t + 1);
}
