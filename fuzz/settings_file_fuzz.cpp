// The settings file (velmira.conf): lines of "name = value" against every declared setting.
#include "app/ProgramSetup.h"
#include "engine/services/config.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    static const bool defined = [] {
        velmira::defineSettings();
        return true;
    }();
    (void)defined;
    ve::Config& config = ve::Config::instance();
    config.loadFile(fuzzing::writeScratch("velmira.conf", data, size));
    config.problems();
    config.describe();
    return 0;
}
