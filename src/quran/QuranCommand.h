#pragma once
#include <string>
#include <vector>

namespace velmira {

// velmira quran --surah S [--ayah A]: prints what the ayah model holds for a surah.
int runQuranCommand(const std::vector<std::string>& args);

}  // namespace velmira
