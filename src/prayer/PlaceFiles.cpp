#include "prayer/PlaceFiles.h"

#include <cmath>
#include <cstdlib>

#include "core/Function.h"
#include "engine/base/log.h"
#include "engine/services/file_utils.h"

namespace place_files {

std::vector<std::vector<std::string>> readTable(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    auto text = ve::FileUtils::instance().getString(file);
    if (!text) return rows;
    for (const std::string& line : Function::splitString(*text, '\n')) rows.push_back(Function::splitString(line, ','));
    return rows;
}

namespace {
bool coordinate(const std::string& text, double limit) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v) && std::fabs(v) <= limit;
}
}  // namespace

std::vector<std::vector<std::string>> readPlaces(const std::string& file, std::size_t minFields) {
    std::vector<std::vector<std::string>> rows;
    const auto table = readTable(file);
    if (table.empty()) {
        ve::log("Warning: the place table %s is empty or cannot be read", file.c_str());
        return rows;
    }
    int firstBad = 0, bad = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto& row = table[i];
        if (row.size() >= minFields && coordinate(row[1], 90) && coordinate(row[2], 180)) {
            rows.push_back(row);
        } else if (bad++ == 0) {
            firstBad = static_cast<int>(i) + 1;
        }
    }
    if (bad)
        ve::log("Warning: the place table %s has no valid place at line %d%s; refused", file.c_str(), firstBad,
                bad > 1 ? (" and " + std::to_string(bad - 1) + " more lines").c_str() : "");
    return rows;
}

long count(const std::vector<std::string>& row, std::size_t at) {
    if (at >= row.size() || row[at].empty()) return 0;
    char* end = nullptr;
    const long n = std::strtol(row[at].c_str(), &end, 10);
    return end && *end == '\0' && n > 0 ? n : 0;
}

bool isPlaceCode(const std::string& code) {
    if (code.empty() || code.size() > 8) return false;
    for (char c : code) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

}  // namespace place_files
