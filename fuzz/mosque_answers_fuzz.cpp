// The nearby-place answers of the mosque finder: the configured service's "results"
// and the Overpass API's "elements", each row written back as the map hand-over.
#include <vector>

#include "engine/base/ref.h"
#include "fuzz_support.h"
#include "mosque/MasjidSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    ve::AutoreleasePool pool;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    std::vector<MasjidItem> places, elements;
    masjid_search::readPlaceResults(text, -6.1702, 106.8310, &places, &problem);
    masjid_search::readOverpassElements(text, -6.1702, 106.8310, "id", "Masjid", &elements, &problem);
    for (auto& item : places) item.to_string();
    for (auto& item : elements) item.to_string();
    return 0;
}
