#pragma once
// The library's base64 codec (RFC 4648, standard alphabet, "=" padding). Decoding
// reads until the end, the first "=" or the first character outside the alphabet.
#include <string>

std::string base64_encode(const unsigned char* data, unsigned int length);
std::string base64_decode(const std::string& text);
