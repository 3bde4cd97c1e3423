// The checks of downloaded bodies: the MP3 frame walk, the recitation and translation
// checks with and without an announced length.
#include <vector>

#include "core/DownloadChecks.h"
#include "engine/services/audio/duration.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::quiet();
    const std::vector<char> body(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    ve::audio::mp3Incomplete(data, size);
    download_checks::recitationProblem(body, -1);
    download_checks::recitationProblem(body, static_cast<long long>(size));
    const int ayahs = size ? 1 + data[0] % 286 : 7;
    download_checks::translationProblem(body, -1, ayahs);
    download_checks::translationProblem(body, static_cast<long long>(size), ayahs);
    return 0;
}
