#include "engine/base/log.h"
#include "list_fixture.h"

using namespace ve;
using namespace lists_test;

namespace {
const Rect kStrip(0, 100, 614, 300);
const Rect kPager(0, 84, 614, 700);
}  // namespace

class HorizontalListTest : public ListTest {
protected:
    ORV_HorizontalListView* strip(Rows& rows, float width = 200) {
        rows.horizontal = true;
        rows.size = width;
        auto* list = makeList<ORV_HorizontalListView>(kStrip, rows);
        list->updateContent();
        return list;
    }
};

TEST_F(HorizontalListTest, RowsRunLeftToRightWithTheViewsHeight) {
    Rows rows;
    rows.count = 20;
    ORV_HorizontalListView* list = strip(rows);
    EXPECT_EQ(indices(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list->items->at(2)->getPosition(), Vec2(400, 100));
    EXPECT_FLOAT_EQ(list->items->at(2)->height, 300);
    EXPECT_FLOAT_EQ(list->getVisibleNodeWidth(), 800);
    // Dragging left brings later rows; the one that passed the left edge waits.
    down({300, 200});
    for (int x = 280; x >= 60; x -= 20) moveTo({float(x), 200});
    frames(30);  // held: no fling
    up({60, 200});
    EXPECT_EQ(list->items->first()->index, 1);
    EXPECT_FLOAT_EQ(list->items->first()->getPositionX(), -40);
    EXPECT_GE(list->items->last()->getPositionX(), 614 - 200 / 2);
}

TEST_F(HorizontalListTest, FlingsAreWholePointsByWholeMilliseconds) {
    struct Case { int ms; bool glides; float firstStep; };
    // 120 points in 100 ms: speed 1, 50 points a frame; in 200 ms: speed 0, only the bounce.
    for (Case c : {Case{100, true, 50}, Case{200, false, 0}, Case{600, false, 0}}) {
        Rows rows;
        rows.count = 40;
        ORV_HorizontalListView* list = strip(rows);
        list->move(-1000, 0);
        swipe({400, 200}, {280, 200}, c.ms);
        auto offset = [&] { return list->items->first()->index * 200 - list->items->first()->getPositionX(); };
        const float before = offset();
        frames(1);
        const float step = offset() - before;
        EXPECT_EQ(list->isInertiaScrolling, c.glides) << c.ms;
        if (c.glides) {
            EXPECT_NEAR(step, c.firstStep / 1.02f, 1e-3) << c.ms;  // the first 50 ran in the lift frame
            EXPECT_FLOAT_EQ(list->scrollSpeed * 1.02f * 1.02f, 1.0f);
        }
        list->removeFromParent();
    }
    Rows rows;
    rows.count = 40;
    ORV_HorizontalListView* list = strip(rows);
    list->flingEnabled = false;
    list->move(-1000, 0);
    swipe({400, 200}, {280, 200}, 100);
    EXPECT_FALSE(list->isInertiaScrolling);
}

TEST_F(HorizontalListTest, EndsHoldTheStripBackAndItSpringsToTheEdges) {
    Rows rows;
    rows.count = 12;  // 1200 wide
    ORV_HorizontalListView* list = strip(rows, 100);
    // Right: the first row's middle may come 50 past the left edge (x up to 100).
    EXPECT_TRUE(list->move(100, 0));
    EXPECT_FALSE(list->move(1, 0));
    list->bounceBack();
    EXPECT_EQ(list->bounceDirection, -1);
    frames(14);
    EXPECT_FLOAT_EQ(list->items->first()->getPositionX(), 0);
    // Left: the last row's right edge may come to 50 inside the right edge.
    while (list->move(-10, 0)) {}
    list->bounceBack();
    EXPECT_EQ(list->bounceDirection, 1);
    frames(14);
    ORV_ListViewItem* last = list->items->last();
    EXPECT_EQ(last->index, 11);
    EXPECT_FLOAT_EQ(last->getPositionX() + 100, 614);
    EXPECT_LE(list->items->first()->getPositionX(), 0);
}

class PagerTest : public ListTest {
protected:
    // Pages 600 wide centred on (307, 422), as in the content detail screen.
    ORV_CenterHorizontalListView* pager(Rows& rows, int firstIndex = 0) {
        rows.horizontal = true;
        rows.size = 600;
        auto* list = makeList<ORV_CenterHorizontalListView>(kPager, rows);
        list->setDelegate(&pages);
        list->centerPoint = Point(307, 422);
        list->firstIndex = firstIndex;
        list->updateContent();
        return list;
    }
    ORV_ListViewItem* page(ORV_ListView* list, int index) {
        for (ORV_ListViewItem* i : *list->items) if (i->index == index) return i;
        return nullptr;
    }
    PageCalls pages;
};

TEST_F(PagerTest, ThePageOfTheStartIndexSitsOnTheCentrePointWithItsNeighbours) {
    Rows rows;
    rows.count = 10;
    ORV_CenterHorizontalListView* list = pager(rows, 4);
    EXPECT_EQ(page(list, 4)->getPosition(), Vec2(307, 422));
    EXPECT_EQ(page(list, 3)->getPositionX(), -293);
    EXPECT_EQ(page(list, 5)->getPositionX(), 907);
    EXPECT_EQ(list->getNearCenterItem()->index, 4);
}

TEST_F(PagerTest, ChangePageMovesAFixedStepEachFrameThenSnapsTheNextPage) {
    struct Case { int pages; float step; int frames; int centred; };
    // One page: 24 points for 25 frames. Three: 6/25 of a page, 144 points, for 13
    // frames (1872 points) and then the bounce settles on page 3.
    for (Case c : {Case{1, -24, 25, 1}, Case{3, -144, 13, 3}, Case{-1, 24, 25, 3}}) {
        Rows rows;
        rows.count = 10;
        ORV_CenterHorizontalListView* list = pager(rows, c.pages < 0 ? 4 : 0);
        pages.centred.clear();
        // Where the pages stand: page 0's x, whichever page is at hand.
        auto pagesX = [&] { return list->items->first()->getPositionX() - 600 * list->items->first()->index; };
        list->changePage(c.pages);
        EXPECT_TRUE(list->isAutoScrolling);
        float before = pagesX();
        int moving = 0;
        while (list->isAutoScrolling && moving < 100) {
            frames(1);
            ++moving;
            EXPECT_FLOAT_EQ(pagesX() - before, c.step) << c.pages << " frame " << moving;
            before = pagesX();
        }
        EXPECT_EQ(list->autoScrollFrames, c.frames) << c.pages;
        ASSERT_EQ(pages.centred.size(), 1u) << c.pages;
        EXPECT_EQ(pages.centred[0], c.centred) << c.pages;
        frames(14);
        EXPECT_FLOAT_EQ(list->getNearCenterItem()->getPositionX(), 307) << c.pages;
        list->removeFromParent();
    }
}

TEST_F(PagerTest, ScrollToPointMovesTheDistanceInFifteenStepsThenBounces) {
    Rows rows;
    rows.count = 10;
    ORV_CenterHorizontalListView* list = pager(rows, 0);
    list->scrollToPoint(300);
    for (int f = 1; f <= 15; ++f) {
        frames(1);
        EXPECT_FLOAT_EQ(page(list, 0)->getPositionX(), 307 - 20 * f) << f;
    }
    EXPECT_FALSE(list->isAutoScrolling);
    EXPECT_TRUE(list->isBouncing);
    // A later call replaces an earlier one: the detail screen turns a page and then runs
    // the rest of the swipe.
    frames(14);
    list->changePage(1);
    list->scrollToPoint(450);
    frames(15);
    EXPECT_FALSE(list->isAutoScrolling);
    EXPECT_EQ(pages.centred.back(), 1);
    frames(14);
    EXPECT_FLOAT_EQ(page(list, 1)->getPositionX(), 307);
    // No distance at all ends at once.
    list->scrollToPoint(0);
    frames(1);
    EXPECT_FALSE(list->isAutoScrolling);
}

TEST_F(PagerTest, DragsStopHalfAPagePastTheEndsAndReleasesSettleOnAPage) {
    Rows rows;
    rows.count = 3;
    ORV_CenterHorizontalListView* list = pager(rows, 0);
    EXPECT_TRUE(list->move(300, 0));
    EXPECT_FALSE(list->move(1, 0));
    list->jumpToIndex(2);
    EXPECT_TRUE(list->move(-300, 0));
    EXPECT_FALSE(list->move(-1, 0));

    pages.centred.clear();
    list->jumpToIndex(0);
    frames(14);
    swipe({500, 400}, {150, 400}, 700);  // 350 points left, slowly
    EXPECT_EQ(pages.centred.back(), 1);
    frames(14);
    EXPECT_FLOAT_EQ(page(list, 1)->getPositionX(), 307);
}

TEST_F(PagerTest, TapsAllowFiftyPointsAndHitThePageUnderTheFinger) {
    Rows rows;
    rows.count = 5;
    pager(rows, 2);
    // Pages hang below their positions (their content lies below y 422).
    down({100, 300});
    moveTo({140, 300});
    up({140, 300});
    EXPECT_EQ(pages.clicked, (std::vector<int>{2}));
    pages.clicked.clear();
    swipe({100, 300}, {160, 300}, 300);
    EXPECT_TRUE(pages.clicked.empty());
}

TEST_F(PagerTest, ScrollToIndexGlidesToThePageAndSaysWhereItStopped) {
    Rows rows;
    rows.count = 10;
    ORV_CenterHorizontalListView* list = pager(rows, 1);
    LogCapture captured;
    list->scrollToIndex(4);
    EXPECT_FLOAT_EQ(list->scrollSpeed, 3 * 600 / 40.0f);
    int guard = 0;
    while (list->isScrollingToIndex && guard++ < 100) frames(1);
    frames(14);
    EXPECT_EQ(list->getNearCenterItem()->index, 4);
    EXPECT_FLOAT_EQ(list->getNearCenterItem()->getPositionX(), 307);
    EXPECT_EQ(pages.centred.back(), 4);
    bool logged = false;
    for (const auto& l : captured.lines()) logged |= l.rfind("updateScrollToIndex ORV_Center ", 0) == 0;
    EXPECT_TRUE(logged);
    // Nine pages at once would pass over the page in a frame: it is reached all the same.
    list->jumpToIndex(0);
    frames(14);
    list->scrollToIndex(9);
    guard = 0;
    while (list->isScrollingToIndex && guard++ < 100) frames(1);
    frames(14);
    EXPECT_EQ(list->getNearCenterItem()->index, 9);
}

TEST_F(HorizontalListTest, ZoomSendsNoStartAndLeavesTheLayoutToADelegate) {
    Rows rows;
    rows.count = 20;
    Calls calls;
    ORV_HorizontalListView* list = strip(rows);
    list->zoomEnabled = true;
    list->setDelegate(&calls);
    rows.asked.clear();
    touch(TouchPhase::Began, {{200, 200}, {300, 200}});
    touch(TouchPhase::Moved, {{190.25f, 200}, {310, 200}});  // 119.75 apart: 119 whole points
    touch(TouchPhase::Ended, {{190.25f, 200}, {310, 200}});
    EXPECT_TRUE(calls.log.empty());  // neither a start nor an end
    ASSERT_EQ(calls.zoomDeltas.size(), 1u);
    EXPECT_FLOAT_EQ(calls.zoomDeltas[0], 19.0f / 400);
    EXPECT_FLOAT_EQ(list->zoomScale, 1 + 19.0f / 400);
    EXPECT_TRUE(rows.asked.empty());  // the delegate lays out
    EXPECT_FALSE(list->isZooming);
}

TEST_F(HorizontalListTest, AnyMovementCancelsAPendingJumpBoxAndGoingLeftCountsUp) {
    Rows rows;
    rows.count = 20;
    ORV_HorizontalListView* list = strip(rows);
    list->jumpEnabled = true;
    down({300, 200});
    moveTo({301, 200});
    frames(70);
    EXPECT_FALSE(list->isJumpScrolling);
    up({301, 200});
    down({300, 200});
    frames(61);
    ASSERT_TRUE(list->isJumpScrolling);
    moveTo({260, 200});  // 40 points left: a step every half second, to later rows
    frames(61);
    EXPECT_EQ(list->jumpIndex, 2);
    up({260, 200});
    EXPECT_EQ(list->items->first()->index, 2);
}
