#include "collections/RenderResourceCommand.h"

#include <cstdio>

#include "collections/KD_GlobalVariables.h"
#include "engine/base/ref.h"

namespace velmira {

int runRenderResourceCommand(const RenderAyahRequest& request) {
    ve::AutoreleasePool pool;
    if (int status = prepareAyahDrawing(request)) return status;
    AyatList lines = KD_GlobalVariables::getInstance()->generateArabicBrutal(request.resource);
    if (lines.empty()) {
        std::fprintf(stderr, "velmira render-ayah: %s holds no line (build the resources first)\n",
                     request.resource.c_str());
        return 1;
    }
    return drawAyahPicture(lines.front().get(), float(request.width.value_or(594)), false, request.resource, request);
}

}  // namespace velmira
