#pragma once
// Reading the AngelCode BMFont text files that velmira-bmfont writes (one page).
#include <map>
#include <optional>
#include <string>

namespace art {

struct BmChar {
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

struct BmFont {
    std::string page;  // the page picture, relative to the .fnt file
    int lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    std::map<unsigned, BmChar> chars;
};

std::optional<BmFont> readBmFont(const std::string& path);

}  // namespace art
