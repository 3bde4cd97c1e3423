#include "assets/assets_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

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
    std::ifstream in(path);
    if (!in) return std::nullopt;
    auto field = [](const std::string& l, const std::string& key) -> std::string {
        auto p = l.find(" " + key + "=");
        if (p == std::string::npos) return "";
        p += key.size() + 2;
        if (l[p] == '"') return l.substr(p + 1, l.find('"', p + 1) - p - 1);
        return l.substr(p, l.find(' ', p) - p);
    };
    BitmapFont f;
    std::string line;
    while (std::getline(in, line)) {
        auto n = [&](const char* k) { return std::atoi(field(line, k).c_str()); };
        if (line.rfind("common ", 0) == 0) { f.scaleW = n("scaleW"); f.scaleH = n("scaleH"); f.lineHeight = n("lineHeight"); }
        if (line.rfind("page ", 0) == 0) f.page = field(line, "file");
        if (line.rfind("char ", 0) == 0)
            f.chars[unsigned(n("id"))] = ve::Rect(float(n("x")), float(n("y")), float(n("width")), float(n("height")));
    }
    return f;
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
