#include "engine/base/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ve {

namespace {
bool digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<double> decimalNumber(std::string_view t) {
    std::size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && digit(t[i])) ++i, ++digits;
    if (i < n && t[i] == '.') {
        ++i;
        while (i < n && digit(t[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < n && digit(t[i])) ++i, ++exponent;
        if (exponent == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    std::string_view body = t[0] == '+' ? t.substr(1) : t;  // from_chars takes no '+'
    double value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> wholeNumber(std::string_view t) {
    std::string_view body = !t.empty() && t[0] == '+' ? t.substr(1) : t;
    if (body.empty() || body[0] == '+') return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value, 10);
    if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

}  // namespace ve
