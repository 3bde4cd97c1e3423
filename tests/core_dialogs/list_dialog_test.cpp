#include "core/GlobalVariables.h"
#include "dialog_fixture.h"

using namespace ve;

namespace {

struct Chooser : DialogListViewDelegate {
    std::vector<std::string> log;
    void dialogListViewShowed(DialogListView* d) override { log.push_back("showed " + std::to_string(d->dialogId)); }
    void dialogListViewClosed(DialogListView* d) override { log.push_back("closed " + std::to_string(d->dialogId)); }
    void dialogListViewItemChoosed(DialogListView*, int index) override { log.push_back("chose " + std::to_string(index)); }
};

Array<DialogListViewEntity>* rowsOf(int n) {
    auto* a = Array<DialogListViewEntity>::create();
    for (int i = 0; i < n; ++i) a->push(DialogListViewEntity::create(i * 10, "Row " + std::to_string(i)));
    return a;
}

constexpr int kSlide = 20;  // frames for the 0.3 s slide

}  // namespace

class ListDialogTest : public DialogTest {
protected:
    DialogListView* open(Array<DialogListViewEntity>* rows, int initial) {
        DialogUtils::getInstance()->showDialogListView(screen, 4, rows, initial, &chooser);
        return DialogUtils::getInstance()->listDialog;
    }
    int centred(DialogListView* d) {
        ORV_ListViewItem* c = d->listView->getNearCenterItem();
        return c ? c->index : -1;
    }
    Chooser chooser;
};

TEST_F(ListDialogTest, OpensWithTheInitialRowCentredAndAcceptingItReportsThatRow) {
    struct Case { int initial, centred; };
    for (Case c : {Case{3, 3}, Case{5, 5}, Case{0, 0}}) {
        chooser.log.clear();
        DialogListView* d = open(rowsOf(12), c.initial);
        EXPECT_FLOAT_EQ(d->getPositionY(), 1024 + 100);
        EXPECT_EQ(d->selectedIndex, c.centred);
        EXPECT_EQ(centred(d), c.centred);
        frames(kSlide);
        EXPECT_FLOAT_EQ(d->getPositionY(), 0);
        EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4"}));
        auto* row = static_cast<DialogListViewItem*>(d->listView->getNearCenterItem());
        EXPECT_EQ(row->label->getString(), "Row " + std::to_string(c.centred));
        EXPECT_FLOAT_EQ(row->getPositionY() - 53, 512);
        RefPtr<DialogListView> keep(d);
        tap(middleOf(d->yesButton));
        frames(kSlide);
        EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4", "chose " + std::to_string(c.centred), "closed 4"}));
        EXPECT_EQ(d->getParent(), nullptr);
        EXPECT_EQ(DialogUtils::getInstance()->listDialog, nullptr);
    }
}

TEST_F(ListDialogTest, TheRowLastCentredIsTheOneChosen) {
    DialogListView* d = open(rowsOf(12), 3);
    frames(kSlide);
    // Two rows up, slowly: the line falls in row 5.
    swipe({307, 300}, {307, 512}, 500);
    EXPECT_EQ(d->selectedIndex, 5);
    frames(14);
    tap(middleOf(d->yesButton));
    frames(kSlide);
    EXPECT_EQ(chooser.log[1], "chose 5");
}

TEST_F(ListDialogTest, RejectingHidesWithoutAChoiceAndOtherTapsDoNothing) {
    DialogListView* d = open(rowsOf(6), 2);
    frames(kSlide);
    tap({307, 800});  // a row, not a tab
    frames(kSlide);
    EXPECT_EQ(d->getParent(), screen);
    RefPtr<DialogListView> keep(d);
    tap(middleOf(d->noButton));
    EXPECT_FALSE(d->isTouchEnabled());
    EXPECT_FALSE(d->listView->isTouchEnabled());
    frames(kSlide);
    EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4", "closed 4"}));
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(ListDialogTest, WithNothingToChooseTheChoiceIsMinusOne) {
    DialogListView* d = open(rowsOf(0), 3);
    frames(kSlide);
    EXPECT_TRUE(d->listView->emptyLabel->isVisible());
    tap(middleOf(d->yesButton));
    frames(kSlide);
    EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4", "chose -1", "closed 4"}));
}

TEST_F(ListDialogTest, AnInitialIndexOutsideTheRowsShowsAndReportsTheNearestRow) {
    struct Case { int initial, centred; };
    for (Case c : {Case{-1, 0}, Case{40, 5}}) {
        chooser.log.clear();
        DialogListView* d = open(rowsOf(6), c.initial);
        frames(kSlide);
        EXPECT_EQ(centred(d), c.centred) << c.initial;
        tap(middleOf(d->yesButton));
        frames(kSlide);
        EXPECT_EQ(chooser.log[1], "chose " + std::to_string(c.centred)) << c.initial;
    }
}

TEST_F(ListDialogTest, TheDialogKeepsTheRowsItWasGiven) {
    // The caller's array is not held anywhere else: frames drain the autorelease pool.
    DialogListView* d = open(rowsOf(4), 1);
    frames(kSlide + 5);
    EXPECT_EQ(d->entities->count(), 4u);
    EXPECT_EQ(d->entities->at(1)->key, 10);
    tap(middleOf(d->yesButton));
    frames(kSlide);
    EXPECT_EQ(chooser.log[1], "chose 1");
}

TEST_F(ListDialogTest, RowsAreTheWindowWideWithGreyCentredTextThatShrinksOnceWhenTall) {
    auto* rows = Array<DialogListViewEntity>::create();
    rows->push(DialogListViewEntity::create(0, "Indonesia"));
    rows->push(DialogListViewEntity::create(1, "Kepulauan Bangka Belitung dan Kepulauan Riau bersama"));
    DialogListView* d = open(rows, 0);
    frames(kSlide);
    auto* first = static_cast<DialogListViewItem*>(d->listView->items->at(0));
    auto* second = static_cast<DialogListViewItem*>(d->listView->items->at(1));
    EXPECT_FLOAT_EQ(first->getHeight(), 106);
    EXPECT_FLOAT_EQ(first->fontSize, 40);
    EXPECT_EQ(first->label->getColor(), (Color3B{149, 149, 149}));
    EXPECT_EQ(first->label->getPosition(), Point(307, -45));
    EXPECT_FLOAT_EQ(first->label->getDimensions().width, 614 - 250);
    EXPECT_LT(second->fontSize, 40);
    // Scaled once by 70 / the height at size 40.
    Label* probe = Label::create(second->entity->label, GlobalVariables::getInstance()->fontName, 40, Size(364, 0),
                                 TextHAlignment::Center);
    EXPECT_FLOAT_EQ(second->fontSize, 40 * 70 / probe->getContentSize().height);
    second->setLabel("Aceh");
    EXPECT_FLOAT_EQ(second->fontSize, 40);
}

TEST_F(ListDialogTest, TheLayoutHasTheBandOverTheListAndTheTabsAtTheEdges) {
    DialogListView* d = open(rowsOf(8), 0);
    frames(kSlide);
    EXPECT_EQ(d->yesButton->getPosition(), Point(50, 512));
    EXPECT_EQ(d->noButton->getPosition(), Point(614 - 50, 512));
    EXPECT_EQ(d->listView->viewRect, Rect(0, 0, 614, 1024));
    EXPECT_EQ(d->listView->centerPoint, Point(307, 512));
    auto* band = static_cast<Scale9Sprite*>(d->getChildren()[2]);
    EXPECT_EQ(band->getContentSize(), Size(614, 106));
    EXPECT_EQ(band->getOpacity(), 90);
    auto* dim = static_cast<LayerColor*>(d->getChildren()[0]);
    EXPECT_EQ(dim->getColor(), colors::black);
}

TEST_F(ListDialogTest, ClosedDialogListViewHidesTheOneShowingOnce) {
    DialogListView* d = open(rowsOf(5), 2);
    frames(kSlide);
    EXPECT_TRUE(DialogUtils::getInstance()->listDialogShowing);
    RefPtr<DialogListView> keep(d);
    DialogUtils::getInstance()->closedDialogListView();
    DialogUtils::getInstance()->closedDialogListView();
    frames(kSlide);
    EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4", "closed 4"}));
    EXPECT_FALSE(DialogUtils::getInstance()->listDialogShowing);
}
