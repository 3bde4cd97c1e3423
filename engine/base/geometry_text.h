#pragma once
// Geometry written as text in property lists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}".
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/geometry.h"

namespace ve {

std::optional<Vec2> parseVec2Text(std::string_view text);
std::optional<Size> parseSizeText(std::string_view text);
std::optional<Rect> parseRectText(std::string_view text);

std::string formatVec2Text(Vec2 p);
std::string formatSizeText(Size s);
std::string formatRectText(const Rect& r);

}  // namespace ve
