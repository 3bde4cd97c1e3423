// The gold-price and exchange-rate answers, in every format the calculator reads.
#include "fuzz_support.h"
#include "zakat/ZakatSources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    using namespace zakat_sources;
    for (const char* f : {"json", "page"}) goldUsdPerOunce(goldFormat(f), text);
    for (const char* f : {"json", "csv"}) usdRate(rateFormat(f), text, "IDR");
    commodityPageValue(text);
    return 0;
}
