#pragma once
#include <cstddef>
#include <string>

namespace ve {

// The length of the well-formed UTF-8 sequence at s[i] (no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when the bytes there are not one.
std::size_t utf8SequenceLength(const std::string& s, std::size_t i);

// The text with every byte that is not part of a well-formed sequence replaced by
// U+FFFD; well-formed text comes back unchanged.
std::string wellFormedUtf8(const std::string& text);

}  // namespace ve
