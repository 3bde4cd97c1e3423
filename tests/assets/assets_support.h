#pragma once
// Readers the asset tests share: string tables, sprite sheets, bitmap fonts, UTF-8.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace assets {

std::string generated();  // build/resources/
std::string source();     // the project's top folder/
std::string readFile(const std::string& path);

// A string table of resources/ ("ina" or "en"): key -> text. Fails the test when the
// file is missing or is not a dictionary of strings.
std::map<std::string, std::string> table(const std::string& code);

struct SheetFrame {
    std::string sheet;
    ve::Rect rect;
    std::optional<ve::Rect> caps;
};
// Every frame of every sprite sheet in a resource folder, by frame name.
std::map<std::string, SheetFrame> sheetFrames(const std::string& dir);

struct BitmapFont {
    std::string page;
    int scaleW = 0, scaleH = 0, lineHeight = 0;
    std::map<unsigned, ve::Rect> chars;
};
std::optional<BitmapFont> readFnt(const std::string& path);

std::vector<unsigned> codepoints(const std::string& utf8);

// Runs a shell command; returns its exit status and what it wrote to stderr.
int run(const std::string& command, std::string* errors = nullptr);

}  // namespace assets
