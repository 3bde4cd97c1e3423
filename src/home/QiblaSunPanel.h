#pragma once
// The Qibla panel's part about the sun: today's moments when an upright shadow lies
// along the Qibla, the coming days when the Sun stands over the Kaaba, and how to use a
// shadow where the desktop has no compass (beside a small drawing of it).
#include <cstdint>
#include <string>

namespace home {

// The panel's lines for the place (its clock from FunctionDaily::placeLocalTime), in
// the language of the string tables.
std::string qiblaSunLines(double latitude, double longitude, int64_t nowUtc);
// The hint for a desktop without a compass.
std::string qiblaShadowHint();

}  // namespace home
