// Layout and armature files: the widget tree, its timelines and frame sequences.
#include "engine/base/ref.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/widget.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    ve::AutoreleasePool pool;
    const std::string path = fuzzing::writeScratch("layout.ExportJson", data, size);
    ve::ui::clearLayoutCache();
    if (ve::ui::Widget* root = ve::ui::loadLayout(path)) root->findWidget("x");
    return 0;
}
