#pragma once
#include <string>
#include <vector>

namespace velmira {

// velmira render-ayah --surah S --ayah A [--zoom Z] [--set 0|1] [--width W] OUT.png:
// draws one ayah with the ayah view (tinted glyph sprites and the ornament) to a PNG.
int runRenderAyahCommand(const std::vector<std::string>& args);

}  // namespace velmira
