// The time-zone (XML) and reverse-geocoding (JSON) answers of the automatic location.
#include "fuzz_support.h"
#include "prayer/LocationLookups.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    location_lookups::rawOffsetSeconds(text);
    location_lookups::timeZoneId(text);
    std::string name;
    location_lookups::placeName(text, &name);
    return 0;
}
