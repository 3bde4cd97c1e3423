#include <cmath>

#include "core/GlobalVariables.h"
#include "core/Theme.h"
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
    static Director& director() { return Director::instance(); }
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

TEST_F(ListDialogTest, RowsAreOneReadableSizeInDarkTextWrappingOnceThenCut) {
    auto* rows = Array<DialogListViewEntity>::create();
    rows->push(DialogListViewEntity::create(0, "Indonesia"));
    rows->push(DialogListViewEntity::create(1, "Kepulauan Bangka Belitung dan Riau"));
    rows->push(DialogListViewEntity::create(2, "Kabupaten Administrasi Kepulauan Seribu Utara dan Selatan bersama Teluk Jakarta"));
    DialogListView* d = open(rows, 0);
    frames(kSlide);
    for (size_t k = 0; k < 3; ++k) {
        auto* row = static_cast<DialogListViewItem*>(d->listView->items->at(k));
        SCOPED_TRACE(row->entity->label);
        EXPECT_FLOAT_EQ(row->getHeight(), 106);
        EXPECT_FLOAT_EQ(row->fontSize, DialogListViewItem::kFontSize);
        EXPECT_FLOAT_EQ(row->label->getFontSize(), DialogListViewItem::kFontSize);
        EXPECT_LE(row->label->lineCount(), 2u);
        EXPECT_LE(row->label->getContentSize().height, 106);
        EXPECT_LE(row->label->getContentSize().width, 614 - DialogListViewItem::kTextInset);
        EXPECT_EQ(row->label->getPosition(), Point(307, -53));
    }
    // The rows' text is the look's (its contrast on the bands is checked over the palettes).
    EXPECT_EQ(static_cast<DialogListViewItem*>(d->listView->items->at(0))->label->getColor(),
              Theme::colour(ColourRole::OnListRow));
    auto row = [&](size_t k) { return static_cast<DialogListViewItem*>(d->listView->items->at(k))->label; };
    EXPECT_EQ(row(0)->lineCount(), 1u);
    EXPECT_EQ(row(1)->getString(), "Kepulauan Bangka\nBelitung dan Riau");  // two even lines
    EXPECT_EQ(row(1)->lineCount(), 2u);
    const std::string cut = row(2)->getString();       // too long for two: cut with an ellipsis
    EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
    EXPECT_EQ(rows->at(2)->label.rfind(cut.substr(0, cut.size() - 3), 0), 0u);
}

TEST_F(ListDialogTest, TheHeadingNamesWhatIsChosenAndTheRowsStartBelowIt) {
    DialogUtils::getInstance()->showDialogListView(screen, 4, rowsOf(12), 5, &chooser, "Calculation Method");
    DialogListView* d = DialogUtils::getInstance()->listDialog;
    frames(kSlide);
    ASSERT_NE(d->titleLabel, nullptr);
    EXPECT_EQ(d->titleLabel->getString(), "Calculation Method");
    const Rect title = d->titleLabel->boundingBox();
    EXPECT_GE(title.origin.y, d->listView->viewRect.origin.y + d->listView->viewRect.size.height);
    EXPECT_LE(title.origin.y + title.size.height, 1024);
    EXPECT_EQ(d->listView->centerPoint, Point(307, 512));  // the line stays in the middle
    EXPECT_EQ(centred(d), 5);
    EXPECT_EQ(d->searchField, nullptr);
    // The top row in view is whole: the rows' area ends on a row's top edge, under the heading.
    for (bool searchable : {false, true}) {
        SCOPED_TRACE(searchable);
        DialogListView* other = DialogListView::create(4, "Calculation Method", searchable);
        const float top = other->listView->viewRect.maxY();
        const float heading = other->getChildByName("listDialogHeading")->getPositionY();
        EXPECT_LE(top, heading);
        EXPECT_GT(top, heading - DialogListViewItem::kRowHeight);
        const float rowsAboveLine = (top - (512 + DialogListViewItem::kRowHeight / 2)) / DialogListViewItem::kRowHeight;
        EXPECT_FLOAT_EQ(rowsAboveLine, std::round(rowsAboveLine));
    }
}

TEST_F(ListDialogTest, ClicksKeysAndTheWheelMoveTheLineAndChoose) {
    DialogListView* d = open(rowsOf(40), 10);
    frames(kSlide);
    RefPtr<DialogListView> keep(d);
    auto key = [&](int code) { director().queueKey(code); director().queueKey(code, KeyPhase::Released); frames(1); };
    // A click on the row two below the line brings it there; nothing is chosen yet.
    tap({307, 512 - 2 * 106});
    frames(14);
    EXPECT_EQ(d->selectedIndex, 12);
    EXPECT_EQ(centred(d), 12);
    key(key::Down);
    EXPECT_EQ(d->selectedIndex, 13);
    key(key::Up);
    key(key::Up);
    EXPECT_EQ(d->selectedIndex, 11);
    key(key::PageDown);
    const int screenful = d->selectedIndex - 11;
    EXPECT_GE(screenful, 5);
    key(key::PageUp);
    EXPECT_EQ(d->selectedIndex, 11);
    director().queueWheel(director().convertToUI({307, 300}), -3);  // towards the user: later rows
    frames(1);
    EXPECT_EQ(d->selectedIndex, 14);
    director().queueWheel(director().convertToUI({307, 300}), 1);
    frames(1);
    EXPECT_EQ(d->selectedIndex, 13);
    key(key::Home);
    EXPECT_EQ(d->selectedIndex, 0);
    key(key::Up);  // stays at the first row
    EXPECT_EQ(d->selectedIndex, 0);
    key(key::End);
    EXPECT_EQ(d->selectedIndex, 39);
    EXPECT_EQ(centred(d), 39);
    frames(14);
    EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4"}));
    // A click on the row on the line chooses it.
    tap({307, 512});
    frames(kSlide);
    EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4", "chose 39", "closed 4"}));
}

TEST_F(ListDialogTest, EnterChoosesTheCentredRowAndTheRejectTabOverItDoesNot) {
    {
        DialogListView* d = open(rowsOf(8), 3);
        frames(kSlide);
        RefPtr<DialogListView> keep(d);
        tap(middleOf(d->noButton));  // over the centred row: only the tab counts
        frames(kSlide);
        EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4", "closed 4"}));
    }
    chooser.log.clear();
    DialogListView* d = open(rowsOf(8), 3);
    frames(kSlide);
    RefPtr<DialogListView> keep(d);
    director().queueKey(key::Enter);
    director().queueKey(key::Enter, KeyPhase::Repeated);  // a repeat while it closes chooses nothing more
    frames(kSlide);
    EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4", "chose 3", "closed 4"}));
}

TEST_F(ListDialogTest, TypedLettersJumpToTheFirstRowStartingWithThem) {
    auto* rows = Array<DialogListViewEntity>::create();
    for (const char* name : {"Afghanistan", "Indonesia", "Iran", "Ireland", "Malaysia", "Österreich", "United Kingdom", "United States"})
        rows->push(DialogListViewEntity::create(0, name));
    DialogListView* d = open(rows, 0);
    frames(kSlide);
    auto type = [&](const std::string& letters, double pause = 0.1) {
        for (char c : letters) { director().queueKey(c); director().queueKey(c, KeyPhase::Released); frames(static_cast<int>(pause * 60)); }
    };
    type("i");
    EXPECT_EQ(d->selectedIndex, 1);
    type("re");
    EXPECT_EQ(d->selectedIndex, 3);  // "ire": Ireland
    frames(90);                      // a pause starts a new word
    type("m");
    EXPECT_EQ(d->selectedIndex, 4);
    frames(90);
    type("o");
    EXPECT_EQ(d->selectedIndex, 5);  // accents ignored
    frames(90);
    type("united");
    director().queueKey(' ');
    frames(1);
    type("s");
    EXPECT_EQ(d->selectedIndex, 7);
    frames(90);
    type("z");  // no row: the line stays
    EXPECT_EQ(d->selectedIndex, 7);
}

TEST_F(ListDialogTest, TheSearchFieldNarrowsTheRowsAndReportsTheCallersIndex) {
    auto* rows = Array<DialogListViewEntity>::create();
    for (const char* name : {"Kota Bandung", "Kota Surabaya", "Kabupaten Surabaya Lama", "London", "Londrina", "São Paulo", "Zürich"})
        rows->push(DialogListViewEntity::create(0, name));
    DialogUtils::getInstance()->showDialogListView(screen, 4, rows, 0, &chooser, "City", true);
    DialogListView* d = DialogUtils::getInstance()->listDialog;
    frames(kSlide);
    ASSERT_NE(d->searchField, nullptr);
    EXPECT_TRUE(d->searchField->isAttached());
    EXPECT_EQ(d->shownRows().size(), 7u);
    struct Case { const char* typed; std::vector<int> shown; };
    for (const Case& c : {Case{"SURAB", {1, 2}}, Case{"lond", {3, 4}}, Case{"sao", {5}}, Case{"zur", {6}}, Case{"paulo", {5}},
                          Case{"xyz", {}}, Case{"", {0, 1, 2, 3, 4, 5, 6}}}) {
        SCOPED_TRACE(c.typed);
        d->searchField->setString(c.typed);
        frames(1);
        EXPECT_EQ(d->shownRows(), c.shown);
        EXPECT_EQ(d->numberOfItems(d->listView), c.shown.size());
    }
    // Typed as a user types: "surab", then Down to the second match, then Enter.
    RefPtr<DialogListView> keep(d);
    for (const char* letter : {"s", "u", "r", "a", "b"}) { director().queueText(letter); frames(1); }
    EXPECT_EQ(d->shownRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(d->selectedIndex, 1);
    auto* centre = static_cast<DialogListViewItem*>(d->listView->getNearCenterItem());
    EXPECT_EQ(centre->label->getString(), "Kota Surabaya");
    director().queueKey(key::Down);
    frames(1);
    director().queueKey(key::Enter);
    frames(kSlide);
    EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4", "chose 2", "closed 4"}));
}

TEST_F(ListDialogTest, ASearchMatchingNothingChoosesNothing) {
    DialogUtils::getInstance()->showDialogListView(screen, 4, rowsOf(5), 2, &chooser, "City", true);
    DialogListView* d = DialogUtils::getInstance()->listDialog;
    frames(kSlide);
    RefPtr<DialogListView> keep(d);
    d->searchField->setString("qqq");
    frames(1);
    EXPECT_EQ(d->selectedIndex, -1);
    ASSERT_NE(d->noMatchRow, nullptr);
    EXPECT_TRUE(d->noMatchRow->isVisibleInTree()) << "the line says so";
    EXPECT_EQ(d->noMatchRow->label->getString(), GlobalVariables::getString("nomatch"));
    EXPECT_LT(d->yesButton->getOpacity(), 128) << "✓ is dimmed";
    director().queueKey(key::Enter);
    frames(1);
    EXPECT_EQ(d->getParent(), screen);
    tap(middleOf(d->yesButton));
    frames(kSlide);
    EXPECT_EQ(d->getParent(), screen) << "✓ does nothing";
    EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4"}));
    tap(middleOf(d->noButton));
    frames(kSlide);
    EXPECT_EQ(chooser.log, (std::vector<std::string>{"showed 4", "closed 4"}));
}

// Hits rank as people mean a search: the text itself, then the rows starting with it, then
// those with a word starting with it, then the rest; alike hits by weight, heaviest first.
TEST_F(ListDialogTest, SearchHitsRankTheTextItselfThenStartsThenWordsThenTheRest) {
    auto* rows = Array<DialogListViewEntity>::create();
    const std::vector<std::pair<const char*, long>> places = {
        {"Londesborough", 0}, {"London", 7556900}, {"London Colney", 0}, {"Londonderry County Borough", 87153},
        {"New London", 27000}, {"Blondon", 50}};
    for (const auto& [name, people] : places) {
        rows->push(DialogListViewEntity::create(0, name));
        rows->at(rows->count() - 1)->weight = people;
    }
    DialogUtils::getInstance()->showDialogListView(screen, 4, rows, 5, &chooser, "City", true);
    DialogListView* d = DialogUtils::getInstance()->listDialog;
    frames(kSlide);
    struct Case { const char* typed; std::vector<int> shown; };
    for (const Case& c : {Case{"lond", {1, 3, 0, 2, 4, 5}}, Case{"LONDON", {1, 3, 2, 4, 5}}, Case{"don", {1, 3, 4, 5, 2}},
                          Case{"colney", {2}}, Case{"", {0, 1, 2, 3, 4, 5}}}) {
        SCOPED_TRACE(c.typed);
        d->searchField->setString(c.typed);
        frames(1);
        EXPECT_EQ(d->shownRows(), c.shown);
        if (*c.typed) EXPECT_EQ(d->selectedIndex, c.shown.front()) << "the best hit on the line";
    }
    EXPECT_EQ(d->selectedIndex, 2) << "an emptied search keeps the row on the line";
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
