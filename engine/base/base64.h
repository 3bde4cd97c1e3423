#pragma once
// Base64 of RFC 4648, standard alphabet, "=" padding. Decoding reads until the end,
// the first "=" or the first character outside the alphabet, and decodes what it read
// (a final group of two or three characters gives one or two bytes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ve {

std::string base64Encode(const uint8_t* data, std::size_t length);
std::vector<uint8_t> base64Decode(std::string_view text);

}  // namespace ve
