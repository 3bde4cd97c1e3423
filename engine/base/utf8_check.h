#pragma once
// UTF-8 checks for text that comes from outside (web answers, files, the store): every
// such text is made well-formed where it enters, so that nothing further on (the
// desktop's message bus, which refuses and aborts on malformed text; the labels; JSON
// written back) ever sees a broken sequence.
#include <cstddef>
#include <string>
#include <string_view>

namespace ve {

// The length of the well-formed UTF-8 sequence at text[i] (1 for ASCII; no overlong
// forms, no surrogates, nothing above U+10FFFF), or 0 when the bytes there are not one.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);
bool isValidUtf8(std::string_view text);
// The text with every byte that starts no well-formed sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

}  // namespace ve
