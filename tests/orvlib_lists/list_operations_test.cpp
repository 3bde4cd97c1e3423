#include "engine/base/log.h"
#include "engine/render/software_renderer.h"
#include "list_fixture.h"

using namespace ve;
using namespace lists_test;

namespace {
const Rect kView(0, 100, 614, 800);  // top 900, bottom 100
}

class ListOperationsTest : public ListTest {};

TEST_F(ListOperationsTest, AnEmptySourceShowsTheEmptyLabelCentred) {
    Rows rows;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    EXPECT_TRUE(list->items->empty());
    EXPECT_TRUE(list->emptyLabel->isVisible());
    EXPECT_EQ(list->emptyLabel->getString(), "--- empty ---");
    EXPECT_EQ(list->emptyLabel->getPosition(), Vec2(307, 500));
    EXPECT_TRUE(list->move(0, 30));  // nothing to move: not a refusal
    rows.count = 4;
    list->resetListView();
    EXPECT_FALSE(list->emptyLabel->isVisible());
    EXPECT_EQ(indices(list), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ListOperationsTest, JumpToIndexStartsFromTheRowAndKeepsTheIndexWithinTheRows) {
    struct Case { int asked, first, shown; };
    // Near the end the last rows are shown, the last one on the bottom edge.
    for (Case c : {Case{5, 5, 5}, Case{0, 0, 0}, Case{-1, 0, 0}, Case{40, 39, 32}, Case{36, 36, 32}}) {
        Rows rows;
        rows.count = 40;
        Calls calls;
        ORV_ListView* list = makeList(kView, rows, &calls);
        list->updateContent();
        list->jumpToIndex(c.asked);
        // The rows are made from the index at the top edge.
        EXPECT_EQ(calls.firsts.back(), c.first) << c.asked;
        EXPECT_EQ(list->firstIndex, c.first) << c.asked;
        for (unsigned i : rows.asked) EXPECT_LT(i, 40u);
        frames(14);
        EXPECT_EQ(list->firstVisibleItem()->index, c.shown) << c.asked;
        EXPECT_FLOAT_EQ(list->firstVisibleItem()->getPositionY(), 900) << c.asked;
        // It can be pulled back down to the earlier rows; at the end only 50 points up.
        EXPECT_EQ(list->move(0, 51), c.shown < 32) << c.asked;
        if (c.shown < 32) list->move(0, -51);
        if (c.shown > 0) {
            for (int i = 0; i < 10; ++i) EXPECT_TRUE(list->move(0, -30)) << c.asked;
        }
        list->removeFromParent();
    }
}

TEST_F(ListOperationsTest, ResetKeepsTheFirstRowsIndexAndPlaceAndAsksTheSourceAgain) {
    Rows rows;
    rows.count = 40;
    Calls calls;
    ORV_ListView* list = makeList(kView, rows, &calls);
    list->updateContent();
    list->move(0, 1230);  // row 12 at the top, 30 above the edge
    ASSERT_EQ(list->firstVisibleItem()->index, 12);
    const float top = list->items->first()->getPositionY();
    const int firstIndex = list->items->first()->index;
    rows.asked.clear();
    list->resetListView();
    EXPECT_EQ(list->items->first()->index, firstIndex);
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), top);
    EXPECT_EQ(rows.asked.front(), static_cast<unsigned>(firstIndex));
    EXPECT_EQ(calls.firsts.back(), firstIndex);

    // A source that shrank below the remembered row: the list goes on from its last row
    // and, all five rows being shorter than the view, springs to show them from the top.
    rows.count = 5;
    rows.asked.clear();
    list->resetListView();
    for (unsigned i : rows.asked) EXPECT_LT(i, 5u);
    frames(14);
    EXPECT_EQ(indices(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), 900);
}

TEST_F(ListOperationsTest, RecreateStartsAgainFromFirstIndexAndTellsTheLeavingRows) {
    Rows rows;
    rows.count = 40;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    list->move(0, 700);
    std::vector<Row*> before;
    for (ORV_ListViewItem* i : *list->items) before.push_back(static_cast<Row*>(i));
    list->recreateListViewData();
    for (Row* r : before) EXPECT_GE(r->departures, 1);
    EXPECT_EQ(list->items->first()->index, 0);
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), 900);
}

TEST_F(ListOperationsTest, InvalidateAsksForEveryRowAgainAndLaysThemOutFromTheFirstRowsTop) {
    Rows rows;
    rows.count = 40;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    list->move(0, 450);
    const float top = list->items->first()->getPositionY();
    const std::vector<int> shown = indices(list);
    // Rows twice as tall now: the same first row, the rest restacked below it.
    rows.size = 200;
    rows.asked.clear();
    list->invalidate();
    EXPECT_EQ(list->items->first()->index, shown.front());
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), top);
    EXPECT_FLOAT_EQ(list->items->at(1)->getPositionY(), top - 200);
    ASSERT_GE(rows.asked.size(), shown.size());
    EXPECT_EQ(std::vector<int>(rows.asked.begin(), rows.asked.begin() + shown.size()), shown);
    // The rows are replaced by recycled or new ones; the old ones wait hidden.
    for (ORV_ListViewItem* i : *list->items) EXPECT_TRUE(i->isVisible());
    for (ORV_ListViewItem* i : *list->reusePool) EXPECT_FALSE(i->isVisible());
}

TEST_F(ListOperationsTest, ScrollToIndexStopsWithTheRowAtTheTopOrSpringsBackAtTheEnd) {
    struct Case { int target; int first; float firstTop; };
    // 40 rows: the last row that can be first in view is 32; later targets stop at the
    // range limit and spring back with the last row on the bottom edge.
    for (Case c : {Case{6, 6, 900}, Case{32, 32, 900}, Case{38, 32, 900}, Case{0, 0, 900}}) {
        Rows rows;
        rows.count = 40;
        ORV_ListView* list = makeList(kView, rows);
        list->updateContent();
        if (c.target == 0) list->move(0, 1050);
        list->scrollToIndex(c.target);
        EXPECT_TRUE(list->isScrollingToIndex);
        // Touches are ignored meanwhile.
        down({300, 500});
        moveTo({300, 700});
        up({300, 700});
        int guard = 0;
        while (list->isScrollingToIndex && guard++ < 2000) frames(1);
        frames(14);
        EXPECT_FALSE(list->isScrollingToIndex);
        EXPECT_EQ(list->firstVisibleItem()->index, c.first) << c.target;
        EXPECT_FLOAT_EQ(list->firstVisibleItem()->getPositionY(), c.firstTop) << c.target;
        list->removeFromParent();
    }
    Rows rows;
    rows.count = 3;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    list->scrollToIndex(3);  // not a row: ignored
    list->scrollToIndex(-1);
    EXPECT_FALSE(list->isScrollingToIndex);
}

TEST_F(ListOperationsTest, PinchingZoomsTheRowsWithinItsBounds) {
    Rows rows;
    rows.count = 40;
    Calls calls;
    ORV_ListView* list = makeList(kView, rows, &calls);
    list->zoomEnabled = true;
    list->updateContent();
    auto pinch = [&](float from, float to) {
        touch(TouchPhase::Began, {{307 - from / 2, 500}, {307 + from / 2, 500}});
        for (int i = 1; i <= 10; ++i) {
            float d = from + (to - from) * i / 10;
            touch(TouchPhase::Moved, {{307 - d / 2, 500}, {307 + d / 2, 500}});
        }
        touch(TouchPhase::Ended, {{307 - to / 2, 500}, {307 + to / 2, 500}});
    };
    pinch(100, 300);  // 200 points apart more: +0.5
    EXPECT_NEAR(list->zoomScale, 1.5f, 1e-5);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"zoom start", "zoom end"}));
    EXPECT_EQ(calls.zoomDeltas.size(), 10u);
    EXPECT_NEAR(calls.zoomDeltas[0], 20.0f / 400, 1e-5);
    for (ORV_ListViewItem* i : *list->items) EXPECT_FLOAT_EQ(i->scale, list->zoomScale);
    for (int k = 0; k < 4; ++k) pinch(100, 500);
    EXPECT_FLOAT_EQ(list->zoomScale, 1.5f);
    for (int k = 0; k < 6; ++k) pinch(500, 50);
    EXPECT_FLOAT_EQ(list->zoomScale, 0.3f);
    pinch(50, 130);
    EXPECT_NEAR(list->zoomScale, 0.5f, 1e-5);

    // Fingers moving the same way are no pinch.
    calls.zoomDeltas.clear();
    touch(TouchPhase::Began, {{200, 500}, {300, 500}});
    touch(TouchPhase::Moved, {{210, 520}, {330, 540}});
    touch(TouchPhase::Ended, {{210, 520}, {330, 540}});
    EXPECT_TRUE(calls.zoomDeltas.empty());
}

TEST_F(ListOperationsTest, ALongPressOpensTheJumpBoxWhichStepsWithTheFingerAndJumpsOnRelease) {
    Rows rows;
    rows.count = 40;
    ORV_ListView* list = makeList(kView, rows);
    list->jumpEnabled = true;
    Node* box = Node::create();
    box->setVisible(false);
    Label* number = Label::create("", "Arial", 20);
    box->addChild(number);
    list->addChild(box);
    list->jumpBox = box;
    list->jumpLabel = number;
    list->updateContent();
    down({300, 500});
    frames(59);
    EXPECT_FALSE(list->isJumpScrolling);
    frames(2);
    ASSERT_TRUE(list->isJumpScrolling);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getPosition(), Vec2(307, 500));
    // 40 points down: one step every half second, further down the list.
    moveTo({300, 460});
    frames(61);
    EXPECT_EQ(list->jumpIndex, 2);
    EXPECT_EQ(number->getString(), "2");
    up({300, 460});
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(list->items->first()->index, 2);

    // A finger that moves more than 20 points before the second is up only drags.
    down({300, 500});
    moveTo({300, 530});
    frames(70);
    EXPECT_FALSE(list->isJumpScrolling);
    up({300, 530});
}

TEST_F(ListOperationsTest, TheScrollIndicatorFollowsATallSingleRow) {
    Rows rows;
    rows.count = 1;
    rows.size = 2400;  // three views tall
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    list->setScrollBarEnable(true);
    ASSERT_TRUE(list->scrollBarEnabled);
    LayerColor* bar = list->scrollBar;
    EXPECT_EQ(bar->getContentSize(), Size(5, 400));
    EXPECT_EQ(bar->getOpacity(), 0);
    EXPECT_EQ(bar->getPosition(), Vec2(607, 900));  // its top-right corner at the view's
    down({300, 300});
    frames(13);
    EXPECT_EQ(bar->getOpacity(), 255);
    moveTo({300, 500});
    moveTo({300, 700});  // 400 of the 1600 points: a quarter of half the view down
    EXPECT_FLOAT_EQ(bar->getPositionY(), 800);
    up({300, 700});
    frames(61 + 31);
    EXPECT_EQ(bar->getOpacity(), 0);
    list->setScrollBarEnable(false);
    EXPECT_EQ(list->scrollBar, nullptr);

    Rows none;
    ORV_ListView* empty = makeList(kView, none);
    empty->setScrollBarEnable(true);
    EXPECT_FALSE(empty->scrollBarEnabled);
}

TEST_F(ListOperationsTest, DrawingIsClippedToTheViewInWorldPoints) {
    SoftwareRenderer renderer(614, 1024);
    Director::instance().setRenderer(&renderer);
    // Rows drawn as solid white bars across the whole row.
    struct Bar : Row {
        void invalidate() override {
            removeAllChildren();
            LayerColor* fill = LayerColor::create(Color4B(255, 255, 255, 255), width, height);
            fill->setPosition(0, -height);
            addChild(fill);
        }
    };
    struct Bars : Rows {
        ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override {
            ORV_ListViewItem* row = list->getReuseNode();
            if (!row) row = makeAutoreleased<Bar>();
            row->height = 100;
            return row;
        }
    } bars;
    bars.count = 20;
    Node* holder = Node::create();
    holder->setPosition(100, 0);  // the list rides inside a moved parent
    Director::instance().getRunningScene()->addChild(holder);
    ORV_ListView* list = ORV_ListView::create();
    list->viewRect = Rect(0, 200, 614, 400);
    list->setDataSource(&bars);
    holder->addChild(list);
    list->updateContent();
    frames(1);
    const Image& img = renderer.frame();
    auto white = [&](int x, int yUp) { return img.pixel(x, 1023 - yUp)[0] == 255; };
    EXPECT_TRUE(white(300, 400));
    EXPECT_TRUE(white(120, 599));
    EXPECT_FALSE(white(300, 601));  // above the view
    EXPECT_FALSE(white(300, 199));  // below it
    EXPECT_FALSE(white(50, 400));   // left of the rows (moved 100 right)
    EXPECT_TRUE(white(300, 201));
    list->clipEnabled = false;
    frames(1);
    EXPECT_TRUE(white(300, 150));  // the row that reaches below the view
    Director::instance().setRenderer(nullptr);
}

TEST_F(ListOperationsTest, DestroyingAListWritesItsCounts) {
    Rows rows;
    rows.count = 9;
    ORV_ListView* list = makeList(kView, rows);
    list->updateContent();
    list->move(0, 150);  // row 0 leaves and no row comes
    const size_t shown = list->items->count(), pooled = list->reusePool->count();
    ASSERT_GT(pooled, 0u);
    LogCapture captured;
    list->removeFromParent();
    pool_.drain();
    EXPECT_EQ(captured.lines(), (std::vector<std::string>{"listview di release ", "node count : " + std::to_string(shown),
                                                          "reuse node count : " + std::to_string(pooled)}));
}

TEST_F(ListOperationsTest, ACancelledGestureEndsTheZoomAndSpringsBackWithoutATap) {
    Rows rows;
    rows.count = 40;
    Calls calls;
    ORV_ListView* list = makeList(kView, rows, &calls);
    list->zoomEnabled = true;
    list->updateContent();
    touch(TouchPhase::Began, {{250, 500}, {350, 500}});
    touch(TouchPhase::Moved, {{240, 500}, {360, 500}});
    ASSERT_TRUE(list->isZooming);
    touch(TouchPhase::Cancelled, {{240, 500}, {360, 500}});
    EXPECT_FALSE(list->isZooming);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"zoom start", "zoom end"}));
    // A drag past the first row, cut off: the content springs back, nothing is tapped.
    down({300, 500});
    moveTo({300, 460});
    touch(TouchPhase::Cancelled, {{300, 460}});
    frames(14);
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), 900);
    EXPECT_EQ(calls.log.size(), 2u);
    // A one-finger drag works again at once.
    down({300, 500});
    moveTo({300, 530});
    EXPECT_FLOAT_EQ(list->items->first()->getPositionY(), 930);
    up({300, 530});
}
