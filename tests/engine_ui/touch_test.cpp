// Touch routing through the touch group: events, what may claim a touch, hit tests,
// scroll views taking a drag over, switching a group's touch off.
#include "engine/platform/script.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/list_view.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

using namespace ve;
using namespace ve::ui;

namespace {
// Records the touch events a widget hears.
struct Events {
    std::vector<int> types;
    Widget::TouchListener listener() {
        return [this](Widget*, TouchEventType t) { types.push_back(static_cast<int>(t)); };
    }
};

// A multi-touch layer under everything that counts the touches reaching it.
class Floor : public Layer {
public:
    static Floor* create() {
        auto* f = makeAutoreleased<Floor>();
        f->setTouchEnabled(true);
        return f;
    }
    void onTouchesBegan(const TouchList& t) override { began += static_cast<int>(t.size()); }
    int began = 0;
};
}  // namespace

class TouchTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        floor_ = Floor::create();
        scene()->addChild(floor_);
        root_ = stage("sample.ExportJson");
        ASSERT_NE(root_, nullptr);
        back_ = root_->find<Button>("btnBack");  // x 5..45, y 170..190
        back_->addTouchEventListener(events_.listener());
    }
    Floor* floor_ = nullptr;
    Widget* root_ = nullptr;
    Button* back_ = nullptr;
    Events events_;
};

TEST_F(TouchTest, TapGivesBeganThenEnded) {
    tap({25, 180});
    EXPECT_EQ(events_.types, (std::vector<int>{0, 2}));
    EXPECT_EQ(floor_->began, 0) << "a claimed touch is swallowed";
}

TEST_F(TouchTest, LiftingTheFingerElsewhereCancels) {
    touch(TouchPhase::Began, {25, 180});
    EXPECT_TRUE(back_->isHighlighted());
    touch(TouchPhase::Moved, {100, 100});
    EXPECT_FALSE(back_->isHighlighted());
    touch(TouchPhase::Ended, {100, 100});
    EXPECT_EQ(events_.types, (std::vector<int>{0, 1, 3}));
}

TEST_F(TouchTest, WhatCannotClaimATouchLetsItThrough) {
    struct Case { const char* what; std::function<void()> change; };
    const Case cases[] = {
        {"disabled", [&] { back_->setEnabled(false); }},
        {"hidden", [&] { back_->setVisible(false); }},
        {"touch off", [&] { back_->setTouchEnabled(false); }},
        {"parent disabled", [&] { root_->findWidget("header")->setEnabled(false); }},
        {"parent hidden", [&] { root_->findWidget("header")->setVisible(false); }},
        {"group touch off", [&] { group_->setTouchEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        back_->setEnabled(true);
        back_->setVisible(true);
        back_->setTouchEnabled(true);
        root_->findWidget("header")->setEnabled(true);
        root_->findWidget("header")->setVisible(true);
        group_->setTouchEnabled(true);
        events_.types.clear();
        c.change();
        int before = floor_->began;
        tap({25, 180});
        EXPECT_TRUE(events_.types.empty());
        // The header panel takes no touches itself, so the touch reaches the floor.
        EXPECT_EQ(floor_->began, before + 1);
    }
}

TEST_F(TouchTest, SwitchingTheGroupOffCancelsAHeldTouch) {
    touch(TouchPhase::Began, {25, 180});
    group_->setTouchEnabled(false);
    EXPECT_EQ(events_.types, (std::vector<int>{0, 3}));
    EXPECT_FALSE(back_->isHighlighted());
    touch(TouchPhase::Ended, {25, 180});
    EXPECT_EQ(events_.types.size(), 2u);
}

TEST_F(TouchTest, HitTestFollowsScaleRotationAndAnchor) {
    // A 40 × 20 button at (100, 100), anchor (0, 0), doubled and turned 90° clockwise:
    // it covers x 100..140, y 20..100.
    auto* b = Button::create("btn.png");
    b->setAnchorPoint({0, 0});
    b->setPosition(100, 100);
    b->setScale(2);
    b->setRotation(90);
    root_->addChild(b, 10);
    struct Case { Vec2 at; bool hit; };
    const Case cases[] = {{{120, 60}, true}, {{102, 98}, true}, {{138, 22}, true},
                          {{120, 110}, false}, {{145, 60}, false}, {{120, 15}, false}, {{95, 60}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(group_->widgetAt(c.at) == b, c.hit) << c.at.x << ", " << c.at.y;
}

TEST_F(TouchTest, TheFrontMostWidgetTakesTheTouch) {
    auto* over = Button::create("btn.png");
    over->setPosition(25, 20);  // exactly over the back button, later in its panel
    root_->findWidget("header")->addChild(over);
    EXPECT_EQ(group_->widgetAt({25, 180}), over);
    over->setZOrder(-1);
    root_->findWidget("header")->reorderChild(over, -1);
    EXPECT_EQ(group_->widgetAt({25, 180}), back_);
}

TEST_F(TouchTest, CheckBoxTapsFlipTheStateAndReportIt) {
    auto* box = root_->find<CheckBox>("notify");  // at (20, 120), selected
    std::vector<int> seen;
    box->addEventListener([&](CheckBox*, CheckBoxEventType t) { seen.push_back(static_cast<int>(t)); });
    tap({20, 120});
    EXPECT_FALSE(box->isSelected());
    tap({20, 120});
    EXPECT_TRUE(box->isSelected());
    box->setSelectedState(false);  // from code: no report
    drag({20, 120}, {60, 60}, 3);  // lifted elsewhere: no change
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    EXPECT_FALSE(box->isSelected());
}

TEST_F(TouchTest, AScrollViewTakesADragFromTheWidgetUnderTheFinger) {
    auto* list = root_->find<ListView>("list");  // x 0..100, y 0..80; rows of 30 with margin 5
    Events row;
    list->getItem(0)->setTouchEnabled(true);
    list->getItem(0)->addTouchEventListener(row.listener());
    float before = list->getScrollOffset().y;  // -20: the top is shown
    drag({50, 65}, {50, 85}, 4);  // 20 points up, ending above the view
    EXPECT_EQ(row.types.front(), 0);
    EXPECT_EQ(row.types.back(), 3) << "the row is cancelled, not tapped";
    EXPECT_GT(list->getScrollOffset().y, before);
    frames(60);
    EXPECT_EQ(list->getScrollOffset().y, 0) << "the content stops at the bottom end";
}

TEST_F(TouchTest, ADragTooShortToScrollStaysWithTheWidget) {
    auto* list = root_->find<ListView>("list");
    Events row;
    list->getItem(0)->setTouchEnabled(true);
    list->getItem(0)->addTouchEventListener(row.listener());
    drag({50, 65}, {50, 70}, 2);
    EXPECT_EQ(row.types, (std::vector<int>{0, 1, 1, 2}));
}

TEST_F(TouchTest, ContentScrolledOutOfAViewCannotBeTouched) {
    auto* scroll = root_->find<ScrollView>("scroll");  // x 110..200, y 0..80, content 200 high
    auto* deep = root_->find<Button>("deep");           // near the top of the content
    EXPECT_EQ(group_->widgetAt({155, 70}), deep);
    scroll->jumpToBottom();
    EXPECT_EQ(group_->widgetAt({155, 70}), scroll);
    EXPECT_GT(deep->convertToWorldSpace({0, 0}).y, 80);  // above the view, clipped away
    EXPECT_NE(group_->widgetAt({155, 200}), deep);
}

TEST_F(TouchTest, WithoutBounceADragStopsAtTheEndsAndAFlickGlidesOn) {
    auto* scroll = root_->find<ScrollView>("scroll");
    drag({155, 40}, {155, 10}, 3);  // pulling the top further down
    EXPECT_EQ(scroll->getScrollOffset().y, -120);
    touch(TouchPhase::Began, {155, 10});
    for (int i = 1; i <= 6; ++i) touch(TouchPhase::Moved, {155, 10.0f + 10 * i});
    EXPECT_EQ(scroll->getScrollOffset().y, -60);  // the content follows the finger
    touch(TouchPhase::Ended, {155, 70});
    EXPECT_TRUE(scroll->isScrolling());
    frames(120);
    EXPECT_FALSE(scroll->isScrolling());
    EXPECT_GT(scroll->getScrollOffset().y, -60);
    EXPECT_LE(scroll->getScrollOffset().y, 0);
}

TEST_F(TouchTest, TheRunnerTapsAWidgetByName) {
    ScriptRunner runner(1.0f / 60);
    std::string error;
    EXPECT_TRUE(runner.tapNode("btnBack", &error)) << error;
    EXPECT_EQ(events_.types, (std::vector<int>{0, 2}));
    back_->setEnabled(false);
    EXPECT_FALSE(runner.tapNode("btnBack", &error));
    EXPECT_NE(error.find("hidden"), std::string::npos);
}
