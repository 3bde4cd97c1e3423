#pragma once
#include "quran/RenderAyahCommand.h"

namespace velmira {

// velmira render-ayah --resource chapsDoa/….res [--zoom Z] [--width W] OUT.png: draws the
// first line of a collection's glyph resource as its detail page draws it (no ornament,
// 594 wide unless --width says otherwise) to a PNG.
int runRenderResourceCommand(const RenderAyahRequest& request);

}  // namespace velmira
