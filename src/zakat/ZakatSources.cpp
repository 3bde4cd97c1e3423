#include "zakat/ZakatSources.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>

#include "core/Function.h"

namespace zakat_sources {

namespace {

// The number a text begins with, by the standard conversion (leading blanks skipped),
// kept only when it is a positive finite number.
std::optional<double> positiveLeadingNumber(const std::string& text) {
    size_t i = text.find_first_not_of(" \t\r\n\"");
    if (i == std::string::npos) return std::nullopt;
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+')) return std::nullopt;
    const char* begin = text.c_str() + i;
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

std::optional<double> positiveMember(const rapidjson::Value& object, const char* name) {
    auto m = object.FindMember(name);
    if (m == object.MemberEnd() || !m->value.IsNumber()) return std::nullopt;
    double v = m->value.GetDouble();
    if (!std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

// A text member, when present, must read `expected`.
bool memberIsOrAbsent(const rapidjson::Value& object, const char* name, const char* expected) {
    auto m = object.FindMember(name);
    if (m == object.MemberEnd()) return true;
    return m->value.IsString() && std::string(m->value.GetString(), m->value.GetStringLength()) == expected;
}

}  // namespace

GoldFormat goldFormat(const std::string& setting) {
    return setting == "page" ? GoldFormat::CommodityPage : GoldFormat::GoldApi;
}
RateFormat rateFormat(const std::string& setting) {
    return setting == "csv" ? RateFormat::QuoteCsv : RateFormat::OpenRates;
}

std::string goldPriceUrl(const std::string& base, GoldFormat format) {
    return base + (format == GoldFormat::CommodityPage ? "/syndicated/B2C/B2Ch_Commodity_PreciousMetals.html"
                                                       : "/price/XAU");
}

std::string rateUrl(const std::string& base, RateFormat format, const std::string& code) {
    if (format == RateFormat::QuoteCsv) return base + "/d/quotes.csv?e=.csv&f=sl1d1t1&s=USD" + code + "=X";
    return base + "/v6/latest/USD";
}

std::optional<std::string> commodityPageValue(const std::string& html) {
    size_t label = html.find("Gold $/oz");
    if (label == std::string::npos) return std::nullopt;
    size_t rowStart = label == 0 ? 0 : label - 1;
    size_t rowEnd = html.find("</tr>", rowStart);
    std::string row = html.substr(rowStart, rowEnd == std::string::npos ? std::string::npos : rowEnd - rowStart);
    size_t open = row.find("<font");
    if (open == std::string::npos) return std::nullopt;
    size_t close = row.find("</font>", open);
    if (close == std::string::npos) return std::nullopt;
    std::string cell = row.substr(open, close - open);
    size_t tagEnd = cell.find('>');
    return tagEnd == std::string::npos ? std::string() : cell.substr(tagEnd + 1);
}

std::optional<double> goldUsdPerOunce(GoldFormat format, const std::string& body, std::string* valueText) {
    if (format == GoldFormat::CommodityPage) {
        std::optional<std::string> value = commodityPageValue(body);
        if (!value) return std::nullopt;
        if (valueText) *valueText = *value;
        return positiveLeadingNumber(*value);
    }
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    if (!memberIsOrAbsent(doc, "symbol", "XAU") || !memberIsOrAbsent(doc, "currency", "USD")) return std::nullopt;
    auto price = doc.FindMember("price");
    if (valueText && price != doc.MemberEnd() && price->value.IsNumber())
        *valueText = std::to_string(price->value.GetDouble());
    return positiveMember(doc, "price");
}

std::optional<double> usdRate(RateFormat format, const std::string& body, const std::string& code) {
    if (format == RateFormat::QuoteCsv) {
        auto pieces = Function::splitString(body.data(), body.size(), ',');
        if (pieces.size() < 2) return std::nullopt;
        return positiveLeadingNumber(pieces[1]);
    }
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) return std::nullopt;
    if (!memberIsOrAbsent(doc, "result", "success") || !memberIsOrAbsent(doc, "base_code", "USD"))
        return std::nullopt;
    auto rates = doc.FindMember("rates");
    if (rates == doc.MemberEnd() || !rates->value.IsObject()) return std::nullopt;
    return positiveMember(rates->value, code.c_str());
}

}  // namespace zakat_sources
