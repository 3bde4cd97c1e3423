#pragma once
// Numbers read from text that a person or another program wrote (command options,
// settings, stored values): decimal only. "0x10", "inf", "nan", "12abc", " 5" and ""
// are not numbers here, where strtod would read 16, infinity, 12 or 5.
#include <optional>
#include <string_view>

namespace ve {

// [+-]digits[.digits][(e|E)[+-]digits], at least one digit before or after the point;
// the value, which must be finite.
std::optional<double> decimalNumber(std::string_view text);
// [+-]digits, within the range of long long.
std::optional<long long> wholeNumber(std::string_view text);

}  // namespace ve
