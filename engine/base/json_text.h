#pragma once
#include <string>

namespace ve {

// Text as a JSON string literal (quotes included): the quotation mark, the reverse
// solidus and control characters escaped, UTF-8 kept as is.
std::string jsonQuote(const std::string& text);

}  // namespace ve
