// The stored bookmark list (JSON written by the reader, read back at every start).
#include "engine/base/ref.h"
#include "fuzz_support.h"
#include "quran/QuranVariable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    ve::AutoreleasePool pool;
    auto list = QuranVariable::parseBookmarks(std::string(reinterpret_cast<const char*>(data), size));
    for (BookmarkEntity* b : *list) b->toString();
    return 0;
}
