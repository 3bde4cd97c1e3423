// Zone data files (TZif with the daylight-saving rule of their footer).
#include "engine/services/time_zone.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto zone = ve::TimeZone::parse("fuzz", std::string(reinterpret_cast<const char*>(data), size));
    if (!zone) return 0;
    for (int64_t at : {INT64_C(-5000000000), INT64_C(0), INT64_C(1719792000), INT64_C(4102444800),
                       INT64_C(32503680000)}) {
        zone->offsetAt(at);
        zone->toUtc(at);
    }
    return 0;
}
