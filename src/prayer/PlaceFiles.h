#pragma once
// Reading the place tables: text resources of comma-separated lines.
#include <string>
#include <vector>

namespace place_files {

// The lines of a resource split into fields (line feeds, then commas; each field as
// written). A file that cannot be read gives no lines.
std::vector<std::vector<std::string>> readTable(const std::string& file);

// True for a code that may name a file: 1 to 8 ASCII letters or digits.
bool isPlaceCode(const std::string& code);

}  // namespace place_files
