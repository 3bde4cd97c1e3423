// The headless runner's input scripts.
#include "engine/platform/script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    std::string error;
    ve::parseScript(std::string(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
