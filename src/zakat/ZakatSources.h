#pragma once
// The two web look-ups of the zakat calculator: the world gold price in US dollars per
// troy ounce and the units of a currency that one US dollar buys. Each service has a
// base address and an answer format (settings, docs/zakat.md); the program appends the
// format's path. Every reader gives nothing for an answer it cannot read, so that the
// screen takes its failure path instead of computing with an invented number.
#include <optional>
#include <string>

namespace zakat_sources {

enum class GoldFormat {
    GoldApi,        // JSON {"price": 2345.6, "symbol": "XAU", ...} of base + "/price/XAU"
    CommodityPage,  // the HTML page base + "/syndicated/B2C/B2Ch_Commodity_PreciousMetals.html"
};
enum class RateFormat {
    OpenRates,  // JSON {"result": "success", "base_code": "USD", "rates": {...}} of base + "/v6/latest/USD"
    QuoteCsv,   // "USDIDR=X",15000,"3/5/2026","10:00am" of base + "/d/quotes.csv?..."
};

// "json" or "page" / "json" or "csv"; anything else is the JSON format.
GoldFormat goldFormat(const std::string& setting);
RateFormat rateFormat(const std::string& setting);

std::string goldPriceUrl(const std::string& base, GoldFormat format);
// The address that answers with the rate of the currency (the JSON service answers
// every currency at one address).
std::string rateUrl(const std::string& base, RateFormat format, const std::string& code);

// US dollars per troy ounce from a gold-price answer; nothing when the answer lacks a
// positive price (or names another metal or currency). valueText, when given, gets
// the text the price was read from.
std::optional<double> goldUsdPerOunce(GoldFormat format, const std::string& body, std::string* valueText = nullptr);
// Units of the currency per US dollar; nothing when the answer lacks a positive rate
// for that code.
std::optional<double> usdRate(RateFormat format, const std::string& body, const std::string& code);

// The commodity page's cell: from one character before "Gold $/oz" to the first
// "</tr>" after it is the row; the value is the text of its first <font> cell after
// the tag's ">". Nothing when the row, "<font" or "</font>" is missing.
std::optional<std::string> commodityPageValue(const std::string& html);

}  // namespace zakat_sources
