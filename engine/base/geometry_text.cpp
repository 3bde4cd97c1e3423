#include "engine/base/geometry_text.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ve {

namespace {
// All numbers of the text in order, ignoring braces, commas and spaces; nothing on junk.
std::optional<std::vector<float>> numbers(std::string_view text) {
    std::vector<float> out;
    std::string s(text);
    const char* p = s.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') { ++p; continue; }
        char* end = nullptr;
        float v = std::strtof(p, &end);
        if (end == p) return std::nullopt;
        out.push_back(v);
        p = end;
    }
    return out;
}

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

std::optional<Vec2> parseVec2Text(std::string_view text) {
    auto n = numbers(text);
    if (!n || n->size() != 2) return std::nullopt;
    return Vec2{(*n)[0], (*n)[1]};
}

std::optional<Size> parseSizeText(std::string_view text) {
    auto n = numbers(text);
    if (!n || n->size() != 2) return std::nullopt;
    return Size{(*n)[0], (*n)[1]};
}

std::optional<Rect> parseRectText(std::string_view text) {
    auto n = numbers(text);
    if (!n || n->size() != 4) return std::nullopt;
    return Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::string formatVec2Text(Vec2 p) { return "{" + num(p.x) + "," + num(p.y) + "}"; }
std::string formatSizeText(Size s) { return "{" + num(s.width) + "," + num(s.height) + "}"; }
std::string formatRectText(const Rect& r) {
    return "{{" + num(r.origin.x) + "," + num(r.origin.y) + "},{" + num(r.size.width) + "," + num(r.size.height) + "}}";
}

}  // namespace ve
