#include "list_fixture.h"

using namespace ve;
using namespace lists_test;

namespace {

// The list dialog's geometry: the whole window, the line across its middle, rows 106 high.
const Rect kWindow(0, 0, 614, 1024);
constexpr float kLine = 512;
constexpr float kRow = 106;

struct Effects : ORV_CenterEffectDelegate {
    int calls = 0;
    size_t lastCount = 0;
    void applyCenterEffect(Array<ORV_ListViewItem>* visible) override {
        ++calls;
        lastCount = visible->count();
    }
};

}  // namespace

class CentredListTest : public ListTest {
protected:
    ORV_CenteredListView* centred(Rows& rows, Calls& calls, int firstIndex = 0) {
        rows.size = kRow;
        auto* list = makeList<ORV_CenteredListView>(kWindow, rows, &calls);
        list->centerPoint = Point(307, kLine);
        list->firstIndex = firstIndex;
        list->updateContent();
        return list;
    }
    float middleOf(ORV_ListViewItem* row) { return row->getPositionY() - row->getHeight() / 2; }
};

TEST_F(CentredListTest, TheStartRowIsCreatedWithItsMiddleOnTheLineAndRowsAroundIt) {
    Rows rows;
    rows.count = 30;
    Calls calls;
    ORV_CenteredListView* list = centred(rows, calls, 5);
    ORV_ListViewItem* five = nullptr;
    for (ORV_ListViewItem* i : *list->items) if (i->index == 5) five = i;
    ASSERT_NE(five, nullptr);
    EXPECT_FLOAT_EQ(middleOf(five), kLine);
    EXPECT_EQ(list->getNearCenterItem(), five);
    // Rows 0..10 cover the window: 565 + 5 × 106 reaches above the top.
    EXPECT_EQ(list->items->first()->index, 0);
    EXPECT_GE(list->items->last()->index, 10);
    EXPECT_EQ(calls.firsts.front(), 5);
    for (size_t k = 1; k < list->items->count(); ++k)
        EXPECT_FLOAT_EQ(list->items->at(k)->getPositionY(), list->items->at(k - 1)->getPositionY() - kRow);
}

TEST_F(CentredListTest, ReleasingADragCentresTheRowOnTheLineAndReportsItAtOnce) {
    struct Case { float drag; int centred; };
    // Row 5 spans 565 ... 459: a drag of more than 53 points up lifts it off the line.
    for (Case c : {Case{60, 6}, Case{40, 5}, Case{-70, 4}, Case{160, 7}}) {
        Rows rows;
        rows.count = 30;
        Calls calls;
        ORV_CenteredListView* list = centred(rows, calls, 5);
        calls.log.clear();
        swipe({300, 400}, {300, 400 + c.drag}, 400);
        EXPECT_EQ(calls.log, (std::vector<std::string>{"centre " + std::to_string(c.centred)})) << c.drag;
        frames(14);
        ORV_ListViewItem* centre = list->getNearCenterItem();
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(centre->index, c.centred) << c.drag;
        EXPECT_FLOAT_EQ(middleOf(centre), kLine) << c.drag;
        list->removeFromParent();
    }
}

TEST_F(CentredListTest, TheFirstAndLastRowsReachTheLineButNotPastIt) {
    Rows rows;
    rows.count = 12;
    Calls calls;
    ORV_CenteredListView* list = centred(rows, calls, 0);
    ORV_ListViewItem* first = list->items->first();
    ASSERT_EQ(first->index, 0);
    // Down: the first row's top may come to 2 above the line (565 → 514).
    EXPECT_TRUE(list->move(0, -51));
    EXPECT_FALSE(list->move(0, -1));
    EXPECT_FLOAT_EQ(first->getPositionY(), 514);
    list->bounceBack();
    frames(14);
    EXPECT_FLOAT_EQ(middleOf(first), kLine);
    // Up: the last row's bottom may come to 2 below the line.
    int moves = 0;
    while (list->move(0, 10) && moves < 1000) ++moves;
    ORV_ListViewItem* last = list->items->last();
    EXPECT_EQ(last->index, 11);
    EXPECT_LE(last->getPositionY() - kRow, kLine - 2);
    EXPECT_GT(last->getPositionY() - kRow + 10, kLine - 2);
    list->bounceBack();
    frames(14);
    EXPECT_EQ(list->getNearCenterItem()->index, 11);
}

TEST_F(CentredListTest, AFlingEndsWithARowCentred) {
    Rows rows;
    rows.count = 60;
    Calls calls;
    ORV_CenteredListView* list = centred(rows, calls, 10);
    calls.log.clear();
    swipe({300, 300}, {300, 420}, 150);
    ASSERT_TRUE(list->isInertiaScrolling);
    int guard = 0;
    while ((list->isInertiaScrolling || list->isBouncing) && guard++ < 1000) frames(1);
    ASSERT_EQ(calls.log.size(), 1u);
    ORV_ListViewItem* centre = list->getNearCenterItem();
    EXPECT_EQ(calls.log[0], "centre " + std::to_string(centre->index));
    EXPECT_FLOAT_EQ(middleOf(centre), kLine);
    EXPECT_GT(centre->index, 20);
}

TEST_F(CentredListTest, JumpingCentresTheRowAndResetStartsAgainFromTheFirst) {
    Rows rows;
    rows.count = 30;
    Calls calls;
    Effects effects;
    ORV_CenteredListView* list = centred(rows, calls, 0);
    list->setEffectDelegate(&effects);
    calls.log.clear();
    list->jumpToIndex(5);
    EXPECT_EQ(calls.log, (std::vector<std::string>{"centre 5"}));
    frames(14);
    EXPECT_FLOAT_EQ(middleOf(list->getNearCenterItem()), kLine);
    EXPECT_GT(effects.calls, 0);
    EXPECT_EQ(effects.lastCount, list->items->count());
    list->resetListView();
    EXPECT_EQ(list->firstIndex, 0);
    EXPECT_EQ(list->getNearCenterItem()->index, 0);
}

TEST_F(CentredListTest, WithTheLineOutsideEveryRowNothingIsCentredOrReported) {
    Rows rows;
    rows.count = 2;
    Calls calls;
    ORV_CenteredListView* list = centred(rows, calls, 0);
    list->centerPoint = Point(307, 100);  // below both rows
    calls.log.clear();
    list->bounceBack();
    EXPECT_FALSE(list->isBouncing);
    EXPECT_TRUE(calls.log.empty());
}
