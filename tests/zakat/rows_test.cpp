// The calculation panel: the rows, the input filter, the sections and their tabs, an
// edit in progress, leaving, and the home screen's button.
#include "home/MainScene.h"
#include "zakat_fixture.h"

namespace zakat_test {
namespace {

class ZakatRowsTest : public ZakatTest {
protected:
    KalkulatorZakat* openDetail() {
        KalkulatorZakat* z = startAndWait();
        tap("Button_Next");
        frames(2);
        return z;
    }
    ZakatItem* row(int index) const {
        for (ORV_ListViewItem* r : *calculator()->list->items)
            if (r->index == index) return dynamic_cast<ZakatItem*>(r);
        return nullptr;
    }
    // A tap on the row's card (its content hangs below its position).
    void tapRow(int index) {
        ZakatItem* r = row(index);
        ASSERT_NE(r, nullptr) << index;
        tap(r->convertToWorldSpace(ve::Point(274, -80)));
    }
    double value(int index) const { return calculator()->currentEntries()[index]->value; }
};

TEST_F(ZakatRowsTest, TypedAmountsComputeTheSectionAgainstTheNisab) {
    KalkulatorZakat* z = openDetail();
    EXPECT_EQ(widget("Panel_Detail")->getPositionX(), 0);
    EXPECT_EQ(widget("Panel_Menu")->getPositionX(), 1000);
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->caption->getString(), GlobalVariables::getString("wealth_a"));
    tapRow(0);
    ASSERT_EQ(z->activeItem, row(0));
    EXPECT_TRUE(row(0)->valueField->isAttached());
    EXPECT_EQ(row(0)->valueField->getInputText(), "") << "a 0 shows the placeholder";
    type("60000000");
    type("\r");
    EXPECT_EQ(z->activeItem, nullptr);
    EXPECT_FALSE(row(0)->valueField->isAttached());
    EXPECT_EQ(row(0)->valueField->getInputText(), "60,000,000.00");
    EXPECT_DOUBLE_EQ(value(5), 60000000);
    EXPECT_DOUBLE_EQ(value(7), 60000000);
    EXPECT_DOUBLE_EQ(value(8), 1500000);
    EXPECT_EQ(textOf("Label_NisabStatus"),
              "Net amount above the nisab of IDR 50,604,873.21: zakat is due.");

    // Debts that bring the net to the nisab or below: nothing is due.
    z->currentEntries()[6]->value = 60000000 - 50000000;
    z->calculateAllValue();
    EXPECT_EQ(value(7), 0);
    EXPECT_EQ(value(8), 0);
    EXPECT_EQ(textOf("Label_NisabStatus"), "Net amount not above the nisab of IDR 50,604,873.21: no zakat due.");
}

TEST_F(ZakatRowsTest, InputFilterAndTheRoundedEditingValue) {
    KalkulatorZakat* z = openDetail();
    z->currentEntries()[1]->value = 1234.56;
    tapRow(1);
    EXPECT_EQ(row(1)->valueField->getInputText(), "1235");
    for (const char* refused : {"a", "-", ",", " "}) {
        type(refused);
        EXPECT_EQ(row(1)->valueField->getInputText(), "1235") << refused;
    }
    type("x9");  // judged by its last character
    EXPECT_EQ(row(1)->valueField->getInputText(), "1235x9");
    type(".5");
    tapRow(0);  // leaving the row stores what it holds, up to the first character that ends a number
    EXPECT_DOUBLE_EQ(value(1), 1235);
    EXPECT_EQ(z->activeItem, row(0));

    // Leaving a row without typing stores the rounded value it showed.
    z->currentEntries()[2]->value = 1234.56;
    row(2)->refreshValue();
    tapRow(2);
    tapRow(0);
    EXPECT_DOUBLE_EQ(value(2), 1235);
}

// Amounts beyond exact arithmetic, a share above 100 % and a minus sign get a message and
// leave the row as it was.
TEST_F(ZakatRowsTest, RefusedAmountsAreSaidAndKeepTheRowsValue) {
    KalkulatorZakat* z = openDetail();
    z->currentEntries()[0]->value = 500;
    row(0)->refreshValue();
    tapRow(0);
    type("12345678901234567");
    type("\r");
    EXPECT_DOUBLE_EQ(value(0), 500);
    EXPECT_EQ(toasts(), std::vector<std::string>{GlobalVariables::getString("zakat_amount_too_long")});
    EXPECT_EQ(row(0)->valueField->getInputText(), "500.00") << "no digit shown that was not typed";

    z->selectSection(zakat::kBusiness);
    frames(2);
    tapRow(2);
    type("150");
    type("\r");
    EXPECT_DOUBLE_EQ(value(2), 0);
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), GlobalVariables::getString("zakat_share_range")), toasts().end());

    tapRow(1);
    type("-");
    EXPECT_EQ(row(1)->valueField->getInputText(), "");
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), GlobalVariables::getString("zakat_no_negative")), toasts().end());
}

TEST_F(ZakatRowsTest, SectionsTabsAndAnEditKeptAcrossThem) {
    KalkulatorZakat* z = openDetail();
    EXPECT_EQ(z->list->items->count() > 0, true);
    ORV_ListViewItem* first = z->list->items->at(0);
    tap("Button_Harta");
    EXPECT_EQ(z->list->items->at(0), first) << "the current tab does not rebuild the list";

    tapRow(0);
    type("123");  // still typing when the section changes
    tap("Button_Profesi");
    EXPECT_EQ(z->section, 1);
    EXPECT_DOUBLE_EQ(z->wealthEntries[0]->value, 123);
    EXPECT_EQ(z->activeItem, nullptr);
    EXPECT_EQ(z->numberOfItems(z->list), 8u);
    EXPECT_EQ(row(0)->caption->getString(), GlobalVariables::getString("profession_j"));
    EXPECT_EQ(row(0)->valueField->getInputText(), "0.00") << "the recycled row shows its new entry";

    tapRow(0);
    type("5000000\r");
    EXPECT_DOUBLE_EQ(value(2), 60000000);
    EXPECT_DOUBLE_EQ(value(7), 1500000);

    tap("Button_Usaha");
    EXPECT_EQ(z->numberOfItems(z->list), 6u);
    tapRow(0);
    type("100000000\r");
    tapRow(1);
    type("20000000\r");
    tapRow(2);
    type("50\r");
    EXPECT_DOUBLE_EQ(value(3), 40000000);
    EXPECT_EQ(value(4), 0) << "under the nisab";
    EXPECT_EQ(value(5), 0);

    tap("Button_Harta");
    EXPECT_DOUBLE_EQ(value(0), 123) << "each section keeps its amounts";
    auto* selected = dynamic_cast<ve::ui::Button*>(widget("Button_Harta"));
    EXPECT_EQ(selected->getTitleColor(), (ve::Color3B{255, 255, 255}));
}

TEST_F(ZakatRowsTest, ARowScrolledAwayWhileEditedKeepsItsValue) {
    KalkulatorZakat* z = openDetail();
    tapRow(0);
    type("77");
    // Drag the list up far enough for the first row to leave the view.
    ve::Point from(300, 200), to(300, 700);
    down(from);
    for (int i = 1; i <= 10; ++i) moveTo(from + (to - from) * (i / 10.0f));
    up(to);
    frames(30);
    EXPECT_EQ(row(0), nullptr) << "the first row has left the view";
    EXPECT_DOUBLE_EQ(z->wealthEntries[0]->value, 77);
    EXPECT_EQ(z->activeItem, nullptr);

    tap("Button_Usaha");
    ASSERT_NE(row(0), nullptr) << "another section starts at its first row";
    EXPECT_EQ(z->list->items->first(), row(0));
    EXPECT_EQ(row(0)->caption->getString(), GlobalVariables::getString("business_r"));
}

// A mouse user reaches every row: the wheel and the keys scroll the list, and Tab /
// Shift+Tab go from typed row to typed row past the computed ones, bringing each into view.
TEST_F(ZakatRowsTest, TheWheelAndTheKeysReachEveryRow) {
    KalkulatorZakat* z = openDetail();
    auto key = [this](int code, bool shift = false) {
        ve::KeyEvent e;
        e.code = code;
        e.shift = shift;
        ve::Director::instance().queueKey(e);
        frames(30);  // the list settles
    };
    auto wholly = [&](int index) {
        ZakatItem* r = row(index);
        const ve::Rect view = z->list->viewRect;
        return r && r->getPositionY() <= view.maxY() + 1 && r->getPositionY() - r->getHeight() >= view.minY() - 1;
    };
    auto first = [&] {  // the top row wholly in view
        for (ORV_ListViewItem* r : *z->list->items)
            if (wholly(r->index)) return r->index;
        return -1;
    };
    const int last = static_cast<int>(z->currentEntries().size()) - 1;  // "Zakat due"
    ASSERT_FALSE(wholly(last)) << "below the fold at first";
    ve::Director::instance().queueWheel({300, 400}, -2);  // two notches towards the later rows
    frames(30);
    EXPECT_EQ(first(), 2);
    key(ve::key::Up);
    EXPECT_EQ(first(), 1);
    key(ve::key::Down);
    EXPECT_EQ(first(), 2);
    key(ve::key::End);
    EXPECT_TRUE(wholly(last));
    EXPECT_TRUE(wholly(last - 1)) << "the total and the debts above it";
    key(ve::key::Home);
    EXPECT_EQ(first(), 0);
    EXPECT_TRUE(wholly(0));
    key(ve::key::PageDown);
    EXPECT_EQ(first(), 3);
    key(ve::key::PageUp);
    EXPECT_EQ(first(), 0);
    ve::Director::instance().queueWheel({300, 400}, 5);  // past the start: it stays there
    frames(30);
    EXPECT_TRUE(wholly(0));

    // Tab: the typed rows in order, the computed ones (5, 7, 8) passed, round to the first.
    tapRow(0);
    type("12");
    for (int expected : {1, 2, 3, 4, 6, 0}) {
        key(ve::key::Tab);
        ASSERT_NE(z->activeItem, nullptr);
        EXPECT_EQ(z->activeItem->index, expected);
        EXPECT_TRUE(z->activeItem->valueField->isAttached());
        EXPECT_TRUE(wholly(expected)) << expected;
    }
    EXPECT_DOUBLE_EQ(value(0), 12) << "the typed amount is kept when Tab leaves the row";
    key(ve::key::Tab, true);
    EXPECT_EQ(z->activeItem->index, 6) << "Shift+Tab goes back, round to the last typed row";
    EXPECT_TRUE(wholly(6));
    type("3");
    key(ve::key::Up);  // the keys still scroll while a row is typed in
    EXPECT_TRUE(z->activeItem == nullptr || z->activeItem->valueField->isAttached());
}

TEST_F(ZakatRowsTest, BackStoresTheChosenCurrencyForTheNextVisit) {
    server.route(kQuotePath, testing_support::Route(200, "\"USDEUR=X\",0.9546"));
    KalkulatorZakat* z = startAndWait();
    z->dialogListViewItemChoosed(nullptr, z->currencies.positionOfRow(49));
    settle();
    back();
    frames(2);
    EXPECT_EQ(store().getInteger("selectedCurrency", -1), 49);
    ve::Scene* home = ve::Director::instance().getRunningScene();
    ASSERT_NE(home, nullptr);
    EXPECT_NE(dynamic_cast<MainScene*>(home->getChildByTag(MainScene::kLayerTag)), nullptr);

    // The home screen's calculator button opens the calculator with that currency.
    auto* main = dynamic_cast<MainScene*>(home->getChildByTag(MainScene::kLayerTag));
    main->buttonEventListener(main->layout->findWidget("buttonCalculator"), ve::ui::TouchEventType::Ended);
    frames(2);
    ASSERT_NE(calculator(), nullptr);
    EXPECT_EQ(calculator()->currencyIndex, 49);
    EXPECT_EQ(textOf("Button_Currency"), "EUR");
    settle();
}

}  // namespace
}  // namespace zakat_test
