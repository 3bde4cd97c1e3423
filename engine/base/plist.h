#pragma once
// XML property lists: reading into Value and writing a Value out.
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/value.h"

namespace ve {

// Parses a property-list document. On failure returns nothing and, when `error` is
// given, says what was wrong and where ("line 12: expected </dict>").
std::optional<Value> parsePlist(std::string_view xml, std::string* error = nullptr);

// Writes a Value as an XML property-list document (tab indentation, sorted keys, so
// the same value always gives the same bytes).
std::string writePlist(const Value& root);

}  // namespace ve
