#include <gtest/gtest.h>

#include "engine/scene/director.h"
#include "orvlib/ORV_ParentLayer.h"

using namespace ve;

namespace {

struct Taps : ORV_ClickSpriteDelegate, ORV_ToggleSpriteDelegate, ORV_ButtonSpriteDelegate {
    std::vector<ORV_ClickSprite*> clicked;
    std::vector<int> toggled;
    int buttons = 0;
    void clickSpriteClicked(ORV_ClickSprite* s) override { clicked.push_back(s); }
    void toggleSpriteChanged(ORV_ToggleSprite*, int i) override { toggled.push_back(i); }
    void buttonSpriteClicked(ORV_ButtonSprite*) override { ++buttons; }
};

class ClickSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& d = Director::instance();
        d.reset();
        d.setDesignResolutionSize(614, 1024);
        d.setFrameSize(614, 1024);
        d.runWithScene(Scene::create());
        layer = makeAutoreleased<ORV_ParentLayer>();
        d.getRunningScene()->addChild(layer);
    }
    void TearDown() override { Director::instance().reset(); pool_.drain(); }

    // A 100 × 100 click sprite centred at (x, y).
    ORV_ClickSprite* sprite(float x, float y, bool register_ = true) {
        ORV_ClickSprite* s = ORV_ClickSprite::create();
        s->setContentSize({100, 100});
        s->setPosition(x, y);
        s->delegate = &taps;
        if (register_) layer->addClickedSprite(s);
        return s;
    }
    void touch(TouchPhase phase, Vec2 world) {
        Director::instance().queueTouches(phase, {{0, Director::instance().convertToUI(world)}});
        frames(1);
    }
    void tap(Vec2 world) { touch(TouchPhase::Began, world); touch(TouchPhase::Ended, world); }
    void frames(int n) { for (int i = 0; i < n; ++i) Director::instance().mainLoop(1.0f / 60); }
    void settle() { frames(20); }  // the 0.2 s bounce and a little more

    AutoreleasePool pool_;
    ORV_ParentLayer* layer = nullptr;
    Taps taps;
};

}  // namespace

TEST_F(ClickSpriteTest, TapReachesTheDelegateAfterTheBounce) {
    ORV_ClickSprite* s = sprite(300, 300);
    tap({310, 290});
    EXPECT_TRUE(s->isAnimating);
    EXPECT_TRUE(taps.clicked.empty());
    frames(5);
    EXPECT_GT(s->getScale(), 1.0f);  // bouncing up
    settle();
    EXPECT_EQ(taps.clicked, std::vector<ORV_ClickSprite*>{s});
    EXPECT_FALSE(s->isAnimating);
    EXPECT_FLOAT_EQ(s->getScale(), 1.0f);
}

TEST_F(ClickSpriteTest, OfOverlappingSpritesTheNearerByPositionIsTapped) {
    struct Case { const char* what; Vec2 a, b, point; int winner; };
    const Case cases[] = {
        {"b nearer", {300, 300}, {340, 300}, {335, 300}, 1},
        {"a nearer", {300, 300}, {340, 300}, {305, 300}, 0},
        {"equal distance: the earlier stays", {300, 300}, {340, 300}, {320, 300}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        taps.clicked.clear();
        ORV_ClickSprite* a = sprite(c.a.x, c.a.y);
        ORV_ClickSprite* b = sprite(c.b.x, c.b.y);
        tap(c.point);
        settle();
        ASSERT_EQ(taps.clicked.size(), 1u);
        EXPECT_EQ(taps.clicked[0], c.winner == 0 ? a : b);
        layer->removeClickedSprite(a, true);
        layer->removeClickedSprite(b, true);
    }
}

TEST_F(ClickSpriteTest, TouchMustBeginOnTheSpriteItEndsOn) {
    sprite(300, 300);
    touch(TouchPhase::Began, {100, 100});
    touch(TouchPhase::Moved, {300, 300});
    touch(TouchPhase::Ended, {300, 300});
    settle();
    EXPECT_TRUE(taps.clicked.empty());
}

TEST_F(ClickSpriteTest, SecondTapDuringTheBounceIsIgnored) {
    sprite(300, 300);
    tap({300, 300});
    frames(3);
    tap({300, 300});
    settle();
    EXPECT_EQ(taps.clicked.size(), 1u);
    tap({300, 300});  // after the bounce a tap counts again
    settle();
    EXPECT_EQ(taps.clicked.size(), 2u);
}

TEST_F(ClickSpriteTest, VisibilityRules) {
    struct Case { const char* what; bool spriteVisible, parentVisible, layerVisible; bool tapped; };
    const Case cases[] = {
        {"all visible", true, true, true, true},
        {"sprite hidden", false, true, true, false},
        {"layer hidden", true, true, false, false},
        {"only its parent node hidden: still tapped", true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        taps.clicked.clear();
        Node* parent = Node::create();
        layer->addChild(parent);
        ORV_ClickSprite* s = sprite(300, 300, false);
        parent->addChild(s);
        layer->addClickedSprite(s, false);
        s->setVisible(c.spriteVisible);
        parent->setVisible(c.parentVisible);
        layer->setVisible(c.layerVisible);
        tap({300, 300});
        settle();
        EXPECT_EQ(!taps.clicked.empty(), c.tapped);
        layer->removeClickedSprite(s, false);
        parent->removeFromParent();
        layer->setVisible(true);
    }
}

TEST_F(ClickSpriteTest, HitTestHonoursScaledAndRotatedAncestors) {
    Node* panel = Node::create();
    panel->setPosition(300, 500);
    panel->setScale(2);
    panel->setRotation(90);
    layer->addChild(panel);
    ORV_ClickSprite* s = sprite(0, 0, false);
    s->setContentSize({100, 20});  // 200 × 40 scaled, turned upright: 40 wide, 200 tall
    panel->addChild(s);
    EXPECT_TRUE(s->isPointContain({300, 599}));
    EXPECT_TRUE(s->isPointContain({319, 500}));
    EXPECT_FALSE(s->isPointContain({330, 500}));
    EXPECT_FALSE(s->isPointContain({300, 605}));
}

TEST_F(ClickSpriteTest, BlinkStopsAtFullOpacityWhenTheFingerLeaves) {
    ORV_ClickSprite* s = sprite(300, 300);
    s->hoverEffectEnabled = true;
    touch(TouchPhase::Began, {100, 100});
    touch(TouchPhase::Moved, {300, 300});
    EXPECT_TRUE(s->hoverEffectRunning);
    frames(9);  // fade in (already full) for 0.1 s, then fading out
    EXPECT_LT(s->getOpacity(), 255);
    touch(TouchPhase::Moved, {100, 100});
    EXPECT_FALSE(s->hoverEffectRunning);
    EXPECT_EQ(s->getOpacity(), 255);
    frames(10);
    EXPECT_EQ(s->getOpacity(), 255);
    touch(TouchPhase::Ended, {100, 100});
}

TEST_F(ClickSpriteTest, ToggleStepsThroughItsStatesAndWraps) {
    ORV_ToggleSprite* t = ORV_ToggleSprite::create();
    t->delegate = &taps;
    for (int i = 0; i < 3; ++i) {
        ORV_ClickSprite* s = ORV_ClickSprite::create();
        s->setContentSize({80, 80});
        t->addChild(s);
    }
    t->setPosition(200, 200);
    layer->addToggle(t);
    EXPECT_TRUE(t->states->at(0)->isVisible());
    EXPECT_FALSE(t->states->at(1)->isVisible());
    for (int i = 0; i < 4; ++i) tap({220, 220});
    EXPECT_EQ(taps.toggled, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_TRUE(t->states->at(1)->isVisible());
    t->setActiveIndex(3);  // out of range: ignored
    t->setActiveIndex(-1);
    EXPECT_EQ(t->activeIndex, 1);
    t->setOpacity(100);
    EXPECT_EQ(t->states->at(1)->getOpacity(), 100);
    EXPECT_EQ(t->states->at(0)->getOpacity(), 255);
}

TEST_F(ClickSpriteTest, ButtonShowsPressedWhileTheFingerIsOnIt) {
    auto* b = new ORV_ButtonSprite("missing_normal.png", "missing_pressed.png");
    b->normalSprite->setContentSize({60, 40});
    b->pressedSprite->setContentSize({60, 40});
    b->delegate = &taps;
    b->setPosition(400, 400);
    layer->addButton(b);
    EXPECT_EQ(b->getZOrder(), 1);
    touch(TouchPhase::Began, {400, 400});
    EXPECT_TRUE(b->pressedSprite->isVisible());
    EXPECT_FALSE(b->normalSprite->isVisible());
    touch(TouchPhase::Moved, {405, 405});  // still on it while the normal frame is hidden
    EXPECT_TRUE(b->pressedSprite->isVisible());
    touch(TouchPhase::Moved, {500, 500});
    EXPECT_FALSE(b->pressedSprite->isVisible());
    touch(TouchPhase::Moved, {400, 400});
    touch(TouchPhase::Ended, {400, 400});
    EXPECT_EQ(taps.buttons, 1);
    EXPECT_TRUE(b->normalSprite->isVisible());
    EXPECT_FALSE(b->pressedSprite->isVisible());
    touch(TouchPhase::Began, {400, 400});
    touch(TouchPhase::Ended, {600, 600});
    EXPECT_EQ(taps.buttons, 1);
}

TEST_F(ClickSpriteTest, CaptionsAreCentredAndReplaced) {
    ORV_ClickSprite* s = sprite(300, 300);
    s->addTextLabelTTF("Simpan", "Arial", 30, {255, 255, 255});
    Label* first = s->ttfLabel;
    EXPECT_EQ(first->getPosition(), Vec2(50, 50));
    s->addTextLabelTTF("Save", "Arial", 30, {0, 0, 0});
    EXPECT_NE(s->ttfLabel, first);
    EXPECT_EQ(s->ttfLabel->getString(), "Save");
    size_t labels = 0;
    for (Node* c : s->getChildren()) labels += dynamic_cast<Label*>(c) != nullptr;
    EXPECT_EQ(labels, 1u);
}
