// The reading record's write: every ayah of one mushaf page recorded, the page
// completed and its lines in the journal (goal: 1 ms or less a page). Pages are taken
// in turn through the whole mushaf; each pass starts a fresh record.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "quran/MushafNavigation.h"
#include "quran/ReadingRecord.h"

namespace {

void BM_ReadingRecordWritePerPage(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "velmira-record-XXXXXX").string();
    if (!mkdtemp(dir.data())) std::abort();
    const std::string path = dir + "/reading-record.txt";
    auto record = std::make_unique<ReadingRecord>(path);
    int page = 1;
    for (auto _ : state) {
        if (page > kMushafPageCount) {
            state.PauseTiming();
            fs::remove(path);
            record = std::make_unique<ReadingRecord>(path);
            page = 1;
            state.ResumeTiming();
        }
        AyahRef a = mushaf::pageStart(page);
        const AyahRef last = mushaf::pageEnd(page);
        for (;;) {
            record->markRead(a, 20821);
            if (a == last) break;
            a = a.ayah < quran_tables::kAyahCounts[a.surah - 1] ? AyahRef{a.surah, a.ayah + 1} : AyahRef{a.surah + 1, 1};
        }
        benchmark::DoNotOptimize(record->isPageRead(page));
        ++page;
    }
    record.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_ReadingRecordWritePerPage)->Unit(benchmark::kMicrosecond);

}  // namespace
