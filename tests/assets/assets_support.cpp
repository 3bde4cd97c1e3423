#include "assets/assets_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bmfont_file.h"
#include "engine/base/geometry_text.h"
#include "engine/base/plist.h"

namespace fs = std::filesystem;

namespace assets {

std::string generated() { return std::string(VELMIRA_GENERATED_RESOURCES) + "/"; }
std::string source() { return std::string(VELMIRA_SOURCE_DIR) + "/"; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::map<std::string, std::string> table(const std::string& code) {
    std::string path = source() + "resources/string_" + code + ".plist";
    std::string error;
    auto root = ve::parsePlist(readFile(path), &error);
    std::map<std::string, std::string> out;
    EXPECT_TRUE(root && root->isDictionary()) << path << ": " << error;
    if (!root || !root->isDictionary()) return out;
    for (auto& [key, value] : root->asDictionary()) {
        EXPECT_TRUE(value.isString()) << path << ": " << key << " is not a string";
        out[key] = value.asString();
    }
    return out;
}

std::map<std::string, SheetFrame> sheetFrames(const std::string& dir) {
    std::map<std::string, SheetFrame> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.path().extension() != ".plist") continue;
        // The dark look's sheets hold the same frames again (checked on their own).
        if (e.path().stem().string().ends_with("-dark")) continue;
        auto root = ve::parsePlist(readFile(e.path().string()));
        if (!root || !(*root)["frames"].isDictionary()) continue;
        for (auto& [name, f] : (*root)["frames"].asDictionary()) {
            SheetFrame sf{e.path().filename().string(), ve::parseRectText(f["frame"].asString()).value_or(ve::Rect()), {}};
            if (f.has("capInsets")) sf.caps = ve::parseRectText(f["capInsets"].asString());
            out[name] = sf;
        }
    }
    return out;
}

std::optional<BitmapFont> readFnt(const std::string& path) {
    auto f = art::readBmFont(path);
    if (!f) return std::nullopt;
    BitmapFont out{f->page, f->scaleW, f->scaleH, f->lineHeight, {}};
    for (auto& [cp, c] : f->chars)
        out.chars[cp] = ve::Rect(float(c.x), float(c.y), float(c.width), float(c.height));
    return out;
}

std::vector<unsigned> codepoints(const std::string& s) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        unsigned cp = len == 1 ? c : len == 2 ? (c & 31) : len == 3 ? (c & 15) : (c & 7);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 63);
        out.push_back(cp);
        i += len;
    }
    return out;
}

int run(const std::string& command, std::string* errors) {
    std::string full = command + " 2>&1";
    FILE* p = popen(full.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    if (errors) *errors = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace assets
