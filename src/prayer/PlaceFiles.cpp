#include "prayer/PlaceFiles.h"

#include "core/Function.h"
#include "engine/services/file_utils.h"

namespace place_files {

std::vector<std::vector<std::string>> readTable(const std::string& file) {
    std::vector<std::vector<std::string>> rows;
    auto text = ve::FileUtils::instance().getString(file);
    if (!text) return rows;
    for (const std::string& line : Function::splitString(*text, '\n')) rows.push_back(Function::splitString(line, ','));
    return rows;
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
