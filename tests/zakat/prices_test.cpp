// The price panel: the fetch of the gold price and the rate, its order, its failures,
// the stored price, the currency choice and the gold price field.
#include "zakat_fixture.h"

namespace zakat_test {
namespace {

using testing_support::Route;

TEST_F(ZakatTest, FetchShowsTroyOuncePriceRateAndNisabAndStoresIt) {
    KalkulatorZakat* z = start();
    EXPECT_TRUE(z->busy);
    EXPECT_TRUE(z->overlay->isVisible()) << "the busy screen covers the price panel";
    settle();
    EXPECT_FALSE(z->overlay->isVisible());
    EXPECT_EQ(textOf("Label_EmasDunia_val"), "US$ 39.69");
    EXPECT_EQ(textOf("Label_Kurs_val"), "15,000.00 IDR");
    EXPECT_EQ(textOf("TextField_EmasRupiah"), "IDR 595,351.45") << "the chosen currency's code, not Rp.";
    EXPECT_EQ(textOf("Label_Nisab_val"), "IDR 50,604,873.21");
    EXPECT_EQ(textOf("Label_EmasRupiah"), "Gold price per gram in Indonesian rupiah");
    EXPECT_EQ(store().getInteger("lastGoldPriece", 0), 595351);
    EXPECT_EQ(store().getString("lastGoldDate", ""), Function::getTodayString());
    EXPECT_EQ(store().getInteger("lastGoldCurrency", -1), 66);
    EXPECT_TRUE(toasts().empty());
    const auto asked = requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], kPagePath) << "the gold price first";
    EXPECT_EQ(asked[1], "/d/quotes.csv?e=.csv&f=sl1d1t1&s=USDIDR=X");
}

TEST_F(ZakatTest, DefaultJsonServicesFromRecordedAnswers) {
    useJsonFiles(recorded("gold-api-price-XAU.json"), recorded("open-er-api-latest-USD.json"));
    startAndWait();
    EXPECT_EQ(textOf("Label_EmasDunia_val"), "US$ " + Function::numberFormatWithCommas(2653.199951 / 31.1034768, 2));
    EXPECT_EQ(textOf("Label_Kurs_val"), "16,250.50 IDR");
    EXPECT_EQ(textOf("TextField_EmasRupiah"),
              "IDR " + Function::numberFormatWithCommas(2653.199951 / 31.1034768 * 16250.5, 2));
    EXPECT_EQ(textOf("Label_Sumber"), "Rates By Exchange Rate API") << "the attribution the rate service asks for";
}

TEST_F(ZakatTest, ChoosingACurrencyAfterAKnownPriceAsksOnlyForTheRate) {
    server.route(kQuotePath, Route(200, "\"USDEUR=X\",0.9546,\"3/5/2026\",\"10:00am\""));
    KalkulatorZakat* z = startAndWait();
    tap("Button_Currency");
    frames(30);
    DialogListView* dialog = DialogUtils::getInstance()->listDialog;
    ASSERT_TRUE(DialogUtils::getInstance()->listDialogShowing);
    EXPECT_EQ(z->currencies.rowAtPosition(dialog->selectedIndex), 66) << "the list opens at the chosen currency";
    dialog->selectedIndex = z->currencies.positionOfRow(49);
    dialog->endSelected();
    settle();
    EXPECT_EQ(z->currencyIndex, 49);
    EXPECT_EQ(textOf("Label_EmasRupiah"), "Gold price per gram in Euro");
    EXPECT_EQ(textOf("Button_Currency"), "EUR");
    EXPECT_EQ(textOf("TextField_EmasRupiah"), "EUR " + Function::numberFormatWithCommas(1234.5 / 31.1034768 * 0.9546, 2));
    const auto asked = requests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2], "/d/quotes.csv?e=.csv&f=sl1d1t1&s=USDEUR=X");

    // A failed rate for a newly chosen currency leaves neither its rate nor its price
    // standing in for the old ones.
    server.route(kQuotePath, Route(500, "error"));
    z->dialogListViewItemChoosed(nullptr, z->currencies.positionOfRow(87));
    settle();
    EXPECT_EQ(textOf("Label_EmasRupiah"), "Gold price per gram in Malaysian ringgit");
    EXPECT_EQ(textOf("Label_Kurs_val"), "-");
    EXPECT_EQ(textOf("TextField_EmasRupiah"), "");
    EXPECT_EQ(textOf("Label_Nisab_val"), "-");
    z->dialogListViewItemChoosed(nullptr, z->currencies.positionOfRow(49));
    settle();

    // A negative index (nothing chosen) changes nothing and asks for nothing.
    z->dialogListViewItemChoosed(nullptr, -1);
    frames(5);
    EXPECT_EQ(z->currencyIndex, 49);
    EXPECT_FALSE(z->busy);
    EXPECT_EQ(requests().size(), 5u);
}

TEST_F(ZakatTest, ChoosingACurrencyBeforeAnyPriceRunsTheWholeFetch) {
    server.route(kPagePath, Route(503, "busy"));
    KalkulatorZakat* z = startAndWait();
    EXPECT_EQ(z->goldUsdPerGram, 0);
    EXPECT_EQ(textOf("Label_FetchStatus"), GlobalVariables::getString("gold_price_fail_line"));
    server.route(kPagePath, Route(200, page("1234.5")));
    z->dialogListViewItemChoosed(nullptr, z->currencies.positionOfRow(66));
    settle();
    const auto asked = requests();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1], kPagePath);
    EXPECT_EQ(asked[2], "/d/quotes.csv?e=.csv&f=sl1d1t1&s=USDIDR=X");
    EXPECT_EQ(textOf("TextField_EmasRupiah"), "IDR 595,351.45");
    EXPECT_FALSE(z->layout->findWidget("Label_FetchStatus")->isEnabled()) << "a complete fetch takes the line away";
}

// Every failure ends the fetch with its toast, leaves no price invented and the screen
// taking input again.
TEST_F(ZakatTest, FailuresEndWithTheirToastAndNoPrice) {
    struct Case {
        const char* what;
        std::function<void(ZakatTest&)> arrange;
        const char* toastKey;
        const char* worldPrice;
    };
    const Case cases[] = {
        {"no network", [](ZakatTest&) {
             ve::Config::instance().set("service.gold_price", "http://127.0.0.1:1");
         }, "gold_price_fail", "US$ -"},
        {"gold status 404", [](ZakatTest& t) { t.server.route(kPagePath, Route(404, "gone")); }, "gold_price_fail", "US$ -"},
        {"page without the gold row", [](ZakatTest& t) {
             t.server.route(kPagePath, Route(200, "<tr><td>Silver $/oz</td><td><font>16</font></td></tr>"));
         }, "gold_price_fail", "US$ -"},
        {"row without a font cell", [](ZakatTest& t) {
             t.server.route(kPagePath, Route(200, "<tr><td>Gold $/oz</td><td>1234.5</td></tr>"));
         }, "gold_price_fail", "US$ -"},
        {"gold value not a number", [](ZakatTest& t) { t.server.route(kPagePath, Route(200, page("n/a"))); },
         "gold_price_fail", "US$ -"},
        {"quote status 500", [](ZakatTest& t) { t.server.route(kQuotePath, Route(500, "error")); }, "currency_fail",
         "US$ 39.69"},
        {"quote with one piece", [](ZakatTest& t) { t.server.route(kQuotePath, Route(200, "\"USDIDR=X\"")); },
         "currency_fail", "US$ 39.69"},
        {"rate not a number", [](ZakatTest& t) { t.server.route(kQuotePath, Route(200, "\"USDIDR=X\",N/A")); },
         "currency_fail", "US$ 39.69"},
        {"currency the rate service lacks", [](ZakatTest& t) {
             t.useJsonFiles(R"({"price":1234.5,"symbol":"XAU"})", R"({"result":"success","base_code":"USD","rates":{"EUR":0.95}})");
         }, "currency_fail", "US$ 39.69"},
        {"no rate answer at all", [](ZakatTest& t) { t.useJsonFiles(R"({"price":1234.5})", ""); }, "currency_fail",
         "US$ 39.69"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        usePageAndQuote();
        server.route(kPagePath, Route(200, page("1234.5")));
        server.route(kQuotePath, Route(200, "\"USDIDR=X\",15000"));
        c.arrange(*this);
        KalkulatorZakat* z = startAndWait();
        EXPECT_EQ(toasts(), std::vector<std::string>{GlobalVariables::getString(c.toastKey)});
        EXPECT_EQ(textOf("Label_EmasDunia_val"), c.worldPrice);
        EXPECT_EQ(z->goldPricePerGram, 0);
        EXPECT_EQ(textOf("TextField_EmasRupiah"), "");
        EXPECT_EQ(textOf("Label_Nisab_val"), "-");
        EXPECT_EQ(textOf("Label_EmasRupiah"), "Gold price per gram in Indonesian rupiah");
        EXPECT_EQ(store().getInteger("lastGoldPriece", 0), 0) << "nothing stored";
        EXPECT_FALSE(z->overlay->isVisible());
        EXPECT_TRUE(z->layoutGroup->isTouchEnabled());
        // The toast goes; the line at the top of the panel stays and says which look-up failed.
        frames(180);
        ve::ui::Widget* status = z->layout->findWidget("Label_FetchStatus");
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->isEnabled());
        EXPECT_EQ(textOf("Label_FetchStatus"), GlobalVariables::getString(std::string(c.toastKey) + "_line"));
    }
}

TEST_F(ZakatTest, AFailedFetchWorksWithTheStoredPriceAndSaysSo) {
    store().setInteger("lastGoldPriece", 600000);
    store().setString("lastGoldDate", "Wed, 04 March 2026");
    store().setInteger("lastGoldCurrency", 66);
    server.route(kPagePath, Route(404, "gone"));
    KalkulatorZakat* z = startAndWait();
    EXPECT_EQ(z->goldPricePerGram, 600000);
    EXPECT_EQ(textOf("Label_EmasRupiah"), "Gold price per gram in Indonesian rupiah\n per Wed, 04 March 2026");
    EXPECT_EQ(textOf("TextField_EmasRupiah"), "IDR 600,000.00");
    EXPECT_EQ(textOf("Label_Nisab_val"), "IDR 51,000,000.00");

    // A price stored in another currency is not this currency's price.
    store().setInteger("lastGoldCurrency", 49);
    z = startAndWait();
    EXPECT_EQ(z->goldPricePerGram, 0);
    EXPECT_EQ(textOf("TextField_EmasRupiah"), "");
    EXPECT_EQ(textOf("Label_EmasRupiah"), "Gold price per gram in Indonesian rupiah");
}

TEST_F(ZakatTest, GoldFieldEventsAndATypedPrice) {
    KalkulatorZakat* z = startAndWait();
    ve::ui::TextField* field = goldField();
    ASSERT_NE(field, nullptr);
    tap("TextField_EmasRupiah");
    ASSERT_TRUE(field->isAttached());
    EXPECT_EQ(field->getText(), "595351") << "attached: the plain number";
    type("7a");
    EXPECT_EQ(field->getText(), "5953517") << "inserted: digits alone";
    field->setText("6x5.0,00");
    type("0");
    EXPECT_EQ(field->getText(), "650000");
    field->detachWithIME();
    frames(1);
    EXPECT_EQ(z->goldPricePerGram, 650000) << "a typed price replaces the gold price";
    EXPECT_EQ(textOf("TextField_EmasRupiah"), "IDR 650,000.00");
    EXPECT_EQ(textOf("Label_Nisab_val"), "IDR 55,250,000.00");
    EXPECT_EQ(textOf("Label_EmasRupiah"), "Gold price per gram in Indonesian rupiah\n(entered by you)");
    EXPECT_EQ(store().getInteger("lastGoldPriece", 0), 595351) << "a typed price is not stored";

    // Opening and closing without typing keeps the price as it is.
    tap("TextField_EmasRupiah");
    field->detachWithIME();
    frames(1);
    EXPECT_EQ(z->goldPricePerGram, 650000);

    // Until the next fetch.
    tap("buttonRefreshGold");
    settle();
    EXPECT_EQ(textOf("TextField_EmasRupiah"), "IDR 595,351.45");
    EXPECT_EQ(textOf("Label_EmasRupiah"), "Gold price per gram in Indonesian rupiah");
}

}  // namespace
}  // namespace zakat_test
