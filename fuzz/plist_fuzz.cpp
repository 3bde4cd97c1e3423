// Property lists (string tables, sprite-sheet descriptions, settings files).
#include <string_view>

#include "engine/base/plist.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    std::string error;
    auto value = ve::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (value) ve::writePlist(*value);  // whatever was read can be written back
    return 0;
}
