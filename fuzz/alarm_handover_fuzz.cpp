// The alarm hand-over record (JSON the application writes for the alarm service).
#include "alarms/AlarmSettings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    velmira::alarms::AlarmSettings settings;
    velmira::alarms::applyHandOver(settings, std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
