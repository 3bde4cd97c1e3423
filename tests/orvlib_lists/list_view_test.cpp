#include <cmath>

#include "list_fixture.h"

using namespace ve;
using namespace lists_test;

namespace {

// The view of the vertical tests: top 900, bottom 100.
const Rect kView(0, 100, 614, 800);

// How far the content of a list of uniform rows has scrolled up from its start.
float offset(ORV_ListView* list, float rowHeight) {
    ORV_ListViewItem* first = list->items->first();
    return first->index * rowHeight + (first->getPositionY() - kView.maxY());
}

}  // namespace

class ListViewTest : public ListTest {};

TEST_F(ListViewTest, FirstCreateFillsTheViewFromTheTopAndRecyclesAsItScrolls) {
    Rows rows;
    rows.count = 100;
    Calls calls;
    ORV_ListView* list = makeList(kView, rows, &calls);
    list->updateContent();
    // Rows 0..8: the ninth reaches below the bottom edge.
    EXPECT_EQ(indices(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FLOAT_EQ(list->items->at(3)->getPositionY(), 600);
    EXPECT_FLOAT_EQ(list->items->at(3)->getPositionX(), 0);
    EXPECT_FLOAT_EQ(list->items->at(3)->width, 614);
    EXPECT_EQ(list->items->at(3)->itemId, 3);
    EXPECT_EQ(calls.firsts.front(), 0);

    // Scrolling through the whole list in small steps creates no row beyond the first
    // screen and the one or two at the ends.
    for (int i = 0; i < 9050 / 25; ++i) list->move(0, 25);
    EXPECT_EQ(list->items->first()->index, 90);
    EXPECT_LE(rows.created, 11);
    EXPECT_EQ(rows.created, static_cast<int>(list->items->count() + list->reusePool->count()));
    for (ORV_ListViewItem* pooled : *list->reusePool) EXPECT_FALSE(pooled->isVisible());
    for (ORV_ListViewItem* shown : *list->items) EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(calls.firsts.back(), 90);
}

TEST_F(ListViewTest, ARowThatLeavesTheViewIsToldAndServesAgainAtTheOtherEnd) {
    Rows rows;
    rows.count = 30;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    ASSERT_EQ(rows.created, 9);
    auto* top = static_cast<Row*>(list->items->first());
    list->move(0, 150);  // row 0's bottom is above the view; row 9 is needed below
    EXPECT_EQ(top->departures, 1);
    EXPECT_EQ(top->index, 9);
    EXPECT_EQ(list->items->last(), top);
    EXPECT_TRUE(top->isVisible());
    EXPECT_EQ(rows.created, 9);
    list->move(0, 100);  // row 1 leaves, row 10 comes: the same again
    EXPECT_EQ(rows.created, 9);
    EXPECT_TRUE(list->reusePool->empty());
}

TEST_F(ListViewTest, AFlingOf120PointsIn150MsGlidesAtSpeedPoint8SlowingByTwoPercentAFrame) {
    Rows rows;
    rows.count = 200;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    swipe({300, 300}, {300, 420}, 150);
    ASSERT_TRUE(list->isInertiaScrolling);
    EXPECT_FLOAT_EQ(list->scrollSpeed * 1.02f, 0.8f);  // one glide step already ran
    EXPECT_FLOAT_EQ(offset(list, 100), 120 + 40);       // the drag, then 50 × 0.8
    std::vector<float> steps;
    float before = offset(list, 100);
    int frames_ = 0;
    while (list->isInertiaScrolling && frames_ < 1000) {
        frames(1);
        ++frames_;
        float now = offset(list, 100);
        steps.push_back(now - before);
        before = now;
    }
    const float expected[] = {40 / 1.02f, 40 / 1.02f / 1.02f, 40 / 1.02f / 1.02f / 1.02f};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(steps[k], expected[k], 1e-3) << "frame " << k + 1;
    // It stops once the speed falls below 0.01: 0.8 / 1.02^n < 0.01 first at n = 222.
    EXPECT_EQ(frames_ + 1, 222);
    EXPECT_NEAR(steps.back(), 50 * 0.8 / std::pow(1.02, 221), 1e-3);
    EXPECT_EQ(list->scrollSpeed, 0);
    EXPECT_FALSE(list->isBouncing);  // the middle of the list: nothing to spring back
}

TEST_F(ListViewTest, ASlowSwipeOnlyBouncesAndAQuickOneIsAFlingByItsDuration) {
    struct Case { int ms; bool glides; };
    for (Case c : {Case{250, false}, Case{200, true}, Case{150, true}}) {
        Rows rows;
        rows.count = 50;
        ORV_ListView* list = makeList(kView, rows);
        list->updateContent();
        swipe({300, 300}, {300, 420}, c.ms);
        EXPECT_EQ(list->isInertiaScrolling, c.glides) << c.ms << " ms";
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, TheContentMayBePulledAtMost50PointsPastAnEndAndSpringsBack) {
    Rows rows;
    rows.count = 20;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    // Down past the first row: 50 points, then refused.
    EXPECT_TRUE(list->move(0, -50));
    EXPECT_FALSE(list->move(0, -1));
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), 850);
    list->bounceBack();
    EXPECT_TRUE(list->isBouncing);
    EXPECT_EQ(list->bounceDirection, 1);
    frames(14);
    EXPECT_FALSE(list->isBouncing);
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), 900);
    EXPECT_FLOAT_EQ(list->items->at(1)->getPositionY(), 800);

    // Up past the last row (row 19's bottom meets the view bottom after 1200 points).
    for (int i = 0; i < 125; ++i) list->move(0, 10);
    EXPECT_FLOAT_EQ(list->items->last()->getPositionY() - 100, 150);
    EXPECT_FALSE(list->move(0, 1));
    list->bounceBack();
    EXPECT_EQ(list->bounceDirection, -1);
    frames(14);
    EXPECT_FLOAT_EQ(list->items->last()->getPositionY() - 100, 100);
    EXPECT_EQ(list->items->last()->index, 19);
}

TEST_F(ListViewTest, AListThatEndsHighInTheViewDoesNotFollowTheFinger) {
    Rows rows;
    rows.count = 3;  // 300 of the 800 points
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    down({300, 500});
    moveTo({300, 520});
    moveTo({300, 480});
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), 900);
    up({300, 480});
}

TEST_F(ListViewTest, ShortRowsSpringBackToTheTopWhenPulledUp) {
    Rows rows;
    rows.count = 3;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    // Placed as if pulled up; the bounce puts the first row's top on the view top.
    list->items->first()->setPositionY(950);
    list->refreshLastPosition();
    list->bounceBack();
    EXPECT_EQ(list->bounceDirection, -1);
    frames(14);
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), 900);
    EXPECT_FLOAT_EQ(list->items->last()->getPositionY(), 700);
}

TEST_F(ListViewTest, TapsReportTheRowUnderTheFingerAndThenBounce) {
    Rows rows;
    rows.count = 20;
    Calls calls;
    ORV_ListView* list = makeList(kView, rows, &calls);
    list->updateContent();
    down({300, 650});
    moveTo({300, 665});  // 15 points: still a tap
    up({300, 665});
    // The drag moved the content 15 up: row 2 spans 715 ... 615 now.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"click 2", "point 2"}));

    calls.log.clear();
    swipe({300, 650}, {300, 680}, 300);  // 30 points: not a tap, not a fling
    EXPECT_TRUE(calls.log.empty());
}

TEST_F(ListViewTest, ALoopingListWrapsAtBothEnds) {
    Rows rows;
    rows.count = 5;
    ORV_ListView* list = makeList(kView, rows);
    list->isLooping = true;
    list->updateContent();
    // Five rows of 100 cannot fill 800 points: the sequence goes on with 0.
    EXPECT_EQ(indices(list), (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3}));
    list->move(0, -10);  // the row before 0 comes in above it
    EXPECT_EQ(indices(list).front(), 4);
    // No end holds a looping list back.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(list->move(0, -37));
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(list->move(0, 41));
    for (size_t k = 1; k < list->items->count(); ++k)
        EXPECT_EQ(list->items->at(k)->index, (list->items->at(k - 1)->index + 1) % 5);
}

TEST_F(ListViewTest, AFastFlingThroughShortRowsKeepsTheViewFilled) {
    // Rows of 30 points under a glide of up to 95 points a frame.
    Rows rows;
    rows.count = 2000;
    rows.size = 30;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    for (int i = 0; i < 100; ++i) list->move(0, 30);
    list->performScroll(1, 1.9f);
    int firstSeen = list->items->first()->index;
    for (int f = 0; f < 40; ++f) {
        frames(1);
        ASSERT_TRUE(list->isInertiaScrolling) << "frame " << f;
        // The view is covered from edge to edge by rows in order, and no further.
        ORV_ListViewItem* first = list->firstVisibleItem();
        ORV_ListViewItem* last = list->items->last();
        EXPECT_GE(first->getPositionY(), kView.maxY());
        EXPECT_LT(last->getPositionY() - 30, kView.minY());
        EXPECT_GE(last->getPositionY(), kView.minY());
        EXPECT_LE(list->items->count(), 800 / 30 + 3u);
        ASSERT_GE(list->items->first()->index, firstSeen);
        firstSeen = list->items->first()->index;
    }
    EXPECT_LE(rows.created, 800 / 30 + 4);
}

TEST_F(ListViewTest, OnlyTheEndsOfTheDataHoldAFastGlideBack) {
    // At 95 points a frame the end rows of the rows in view would pass the 50-point
    // limit long before the data ends; only the first and last data rows count.
    for (int direction : {1, -1}) {
        Rows rows;
        rows.count = 300;
        ORV_ListView* list = makeList(kView, rows);
        list->updateContent();
        for (int i = 0; i < 150; ++i) list->move(0, 100);
        list->performScroll(direction, 1.9f);
        for (int f = 0; f < 60; ++f) {
            frames(1);
            ASSERT_TRUE(list->isInertiaScrolling) << "direction " << direction << " frame " << f;
        }
        list->removeFromParent();
    }
}

TEST_F(ListViewTest, AMoveFarBeyondTheViewKeepsTheListsPlace) {
    // Moved by program 30 rows at once: the rows that arrive are the ones 30 rows on,
    // not the first rows again.
    Rows rows;
    rows.count = 100;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    list->move(0, 3050);
    list->updateContent();
    EXPECT_EQ(list->firstVisibleItem()->index, 30);
    EXPECT_FLOAT_EQ(list->firstVisibleItem()->getPositionY(), 950);
    list->move(0, -2000);
    list->updateContent();
    EXPECT_EQ(list->firstVisibleItem()->index, 10);
    EXPECT_FLOAT_EQ(list->firstVisibleItem()->getPositionY(), 950);
}

TEST_F(ListViewTest, ARowIsHitInsideItsBoxAsItsAnchorModePlacesIt) {
    struct Case { int mode; float y; bool hit; };
    // A 200 × 100 row at (100, 500): below it (400 ... 500), above it, or centred on it.
    for (Case c : {Case{0, 450, true}, Case{0, 550, false}, Case{0, 400, true}, Case{1, 550, true},
                   Case{1, 450, false}, Case{2, 460, true}, Case{2, 540, true}, Case{2, 560, false}}) {
        Row* row = makeAutoreleased<Row>();
        row->width = 200;
        row->height = 100;
        row->anchorMode = c.mode;
        row->setPosition(100, 500);
        ListTest::stage()->addChild(row);
        EXPECT_EQ(row->isClicked({150, c.y}), c.hit) << c.mode << " " << c.y;
        EXPECT_FALSE(row->isClicked({310, c.y})) << c.mode;
    }
}
