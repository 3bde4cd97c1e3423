// The Quran's glyph streams (chapsEnNew/..., chapsDoa/...): records of letters and marks.
#include "fuzz_support.h"
#include "quran/AyahModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    GlyphStreamReport report;
    decodeGlyphStream(data, size, &report);
    return 0;
}
