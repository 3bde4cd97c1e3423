#pragma once
#include <string>

namespace ve {

// Text as a JSON string literal (quotes included): the quotation mark, the reverse
// solidus and control characters escaped, well-formed UTF-8 kept as is, and every byte
// that is not part of a well-formed sequence written as U+FFFD, so that the result is
// valid JSON whatever the text holds.
std::string jsonQuote(const std::string& text);

}  // namespace ve
