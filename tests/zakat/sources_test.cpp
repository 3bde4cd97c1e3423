// The readers of the gold price and the exchange rates, on recorded answers of the
// default services and on the page and quote formats.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "zakat/ZakatSources.h"

namespace {

using namespace zakat_sources;

std::string answer(const std::string& name) {
    std::ifstream in(std::string(VELMIRA_ZAKAT_ANSWERS) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << name;
    return s.str();
}

TEST(ZakatSources, AddressesOfEachFormat) {
    EXPECT_EQ(goldPriceUrl("https://api.gold-api.com", goldFormat("json")), "https://api.gold-api.com/price/XAU");
    EXPECT_EQ(goldPriceUrl("http://h", goldFormat("page")),
              "http://h/syndicated/B2C/B2Ch_Commodity_PreciousMetals.html");
    EXPECT_EQ(rateUrl("https://open.er-api.com", rateFormat("json"), "IDR"), "https://open.er-api.com/v6/latest/USD");
    EXPECT_EQ(rateUrl("http://h", rateFormat("csv"), "EUR"), "http://h/d/quotes.csv?e=.csv&f=sl1d1t1&s=USDEUR=X");
    EXPECT_EQ(goldFormat("anything"), GoldFormat::GoldApi);
    EXPECT_EQ(rateFormat(""), RateFormat::OpenRates);
}

TEST(ZakatSources, GoldApiRecordedAnswer) {
    auto price = goldUsdPerOunce(GoldFormat::GoldApi, answer("gold-api-price-XAU.json"));
    ASSERT_TRUE(price);
    EXPECT_DOUBLE_EQ(*price, 2653.199951);
    // Answers that hold no usable price.
    for (const char* body : {"", "not json", "[]", "{}", R"({"price":"2653.2"})", R"({"price":0})",
                             R"({"price":-5})", R"({"price":2653.2,"symbol":"XAG"})",
                             R"({"price":2653.2,"currency":"EUR"})", R"({"error":"rate limited"})"})
        EXPECT_FALSE(goldUsdPerOunce(GoldFormat::GoldApi, body)) << body;
}

TEST(ZakatSources, OpenRatesRecordedAnswer) {
    const std::string body = answer("open-er-api-latest-USD.json");
    EXPECT_DOUBLE_EQ(*usdRate(RateFormat::OpenRates, body, "IDR"), 16250.5);
    EXPECT_DOUBLE_EQ(*usdRate(RateFormat::OpenRates, body, "USD"), 1);
    EXPECT_DOUBLE_EQ(*usdRate(RateFormat::OpenRates, body, "EUR"), 0.9546);
    for (const char* lacking : {"BYR", "VEF", "PRB", "", "idr"})
        EXPECT_FALSE(usdRate(RateFormat::OpenRates, body, lacking)) << "a code the answer lacks: " << lacking;
    for (const char* bad : {"", "<html>", R"({"result":"error","error-type":"unsupported-code"})",
                            R"({"result":"success","base_code":"EUR","rates":{"IDR":17000}})",
                            R"({"result":"success","rates":{"IDR":"16250"}})", R"({"result":"success","rates":[]})"})
        EXPECT_FALSE(usdRate(RateFormat::OpenRates, bad, "IDR")) << bad;
}

TEST(ZakatSources, CommodityPageRow) {
    std::string value;
    auto price = goldUsdPerOunce(GoldFormat::CommodityPage, answer("commodity-page.html"), &value);
    ASSERT_TRUE(price);
    EXPECT_EQ(value, "1234.5");
    EXPECT_DOUBLE_EQ(*price, 1234.5);

    struct Case { const char* page; bool cell; } cases[] = {
        {"<tr><td>Silver $/oz</td><td><font>16.4</font></td></tr>", false},            // no gold row
        {"<tr><td>Gold $/oz</td><td>1234.5</td></tr><tr><font>1</font></tr>", false},   // no font in the row
        {"<tr><td>Gold $/oz</td><td><font color=red>1234.5</td></tr>", false},           // no closing font
        {"Gold $/oz<font>1240.25</font>", true},
    };
    for (const auto& c : cases) EXPECT_EQ(commodityPageValue(c.page).has_value(), c.cell) << c.page;
    EXPECT_DOUBLE_EQ(*goldUsdPerOunce(GoldFormat::CommodityPage, "Gold $/oz<font>1240.25</font>"), 1240.25);
    // A value that is not a number is no price.
    EXPECT_FALSE(goldUsdPerOunce(GoldFormat::CommodityPage, "<tr>Gold $/oz<font>n/a</font></tr>", &value));
    EXPECT_EQ(value, "n/a");
    EXPECT_FALSE(goldUsdPerOunce(GoldFormat::CommodityPage, "<tr>Gold $/oz<font>0.00</font></tr>"));
}

TEST(ZakatSources, QuoteCsv) {
    EXPECT_DOUBLE_EQ(*usdRate(RateFormat::QuoteCsv, answer("quotes.csv"), "IDR"), 15000);
    EXPECT_DOUBLE_EQ(*usdRate(RateFormat::QuoteCsv, "\"USDEUR=X\",,0.9546", "EUR"), 0.9546) << "empty pieces dropped";
    for (const char* bad : {"", "\"USDIDR=X\"", "15000", "\"USDIDR=X\",N/A,\"N/A\"", "\"USDIDR=X\",-1", ",,,"})
        EXPECT_FALSE(usdRate(RateFormat::QuoteCsv, bad, "IDR")) << bad;
}

}  // namespace
