#pragma once
// Reading the place tables: text resources of comma-separated lines.
#include <string>
#include <vector>

namespace place_files {

// The lines of a resource split into fields (line feeds, then commas; each field as
// written). A file that cannot be read gives no lines.
std::vector<std::vector<std::string>> readTable(const std::string& file);

// The rows of a place table ("name,latitude,longitude[,...]") with at least
// `minFields` fields whose latitude and longitude are numbers within ±90 and ±180;
// every other row is refused, and one log line per file names the first refused line
// (and how many more). An empty or unreadable table says so in one line.
std::vector<std::vector<std::string>> readPlaces(const std::string& file, std::size_t minFields);

// The whole number in field `at` of a row (a place's population); 0 when the row has
// no such field or it is not a count.
long count(const std::vector<std::string>& row, std::size_t at);

// True for a code that may name a file: 1 to 8 ASCII letters or digits.
bool isPlaceCode(const std::string& code);

}  // namespace place_files
