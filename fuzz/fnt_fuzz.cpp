// Bitmap-font descriptions (.fnt text files).
#include "engine/render/bitmap_label.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    std::string error;
    ve::BitmapFont::parse(std::string(reinterpret_cast<const char*>(data), size), fuzzing::scratchDir(), &error);
    return 0;
}
