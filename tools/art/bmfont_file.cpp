#include "bmfont_file.h"

#include <cstdlib>
#include <fstream>

namespace art {

namespace {

// The value of key=value (or key="value") on a line, empty when absent.
std::string field(const std::string& line, const std::string& key) {
    auto p = line.find(" " + key + "=");
    if (p == std::string::npos) return "";
    p += key.size() + 2;
    if (p < line.size() && line[p] == '"') return line.substr(p + 1, line.find('"', p + 1) - p - 1);
    return line.substr(p, line.find(' ', p) - p);
}

}  // namespace

std::optional<BmFont> readBmFont(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    BmFont f;
    std::string line;
    while (std::getline(in, line)) {
        auto n = [&](const char* k) { return std::atoi(field(line, k).c_str()); };
        if (line.rfind("common ", 0) == 0) {
            f.lineHeight = n("lineHeight");
            f.base = n("base");
            f.scaleW = n("scaleW");
            f.scaleH = n("scaleH");
        } else if (line.rfind("page ", 0) == 0) {
            f.page = field(line, "file");
        } else if (line.rfind("char ", 0) == 0) {
            f.chars[unsigned(n("id"))] = {n("x"), n("y"), n("width"), n("height"), n("xoffset"), n("yoffset"), n("xadvance")};
        }
    }
    return f;
}

}  // namespace art
