// The Quran resources pipeline: the whole generation with the collections' streams and
// pictures (goal: under a minute on two cores; run it under `taskset -c 0,1`), and its
// shaping stage alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "arabic_text.h"
#include "shaper.h"
#include "source.h"
#include "tajwid.h"

static void BM_WholePipeline(benchmark::State& state) {
    std::filesystem::path out = std::filesystem::temp_directory_path() / "velmira-quran-bench";
    std::string cmd = std::string("\"") + QURAN_ASSETS_EXE + "\" --data \"" + QURAN_DATA_DIR + "\" --font \"" +
                      QURAN_FONT + "\" --names-font \"" + QURAN_NAMES_FONT + "\" --out \"" + out.string() +
                      "\" --codes \"" + (out / "codes.tsv").string() + "\" --collections \"" +
                      COLLECTIONS_DATA_DIR + "\" > /dev/null";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("quran_assets failed");
    }
    std::filesystem::remove_all(out);
}
BENCHMARK(BM_WholePipeline)->Unit(benchmark::kSecond)->Iterations(1);

static void BM_ShapeAndColourWholeText(benchmark::State& state) {
    std::vector<quran::SourceSurah> text;
    std::string error;
    quran::Shaper shaper;
    if (!quran::loadSurahs(std::string(QURAN_DATA_DIR) + "/quran.json", "text", text, &error) ||
        !shaper.open(QURAN_FONT, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        size_t glyphs = 0;
        for (auto& s : text)
            for (auto& a : s.ayahs) {
                quran::Ayah ayah = quran::parseAyah(quran::canonicalText(quran::fromUtf8(a)));
                quran::colourTajwid(ayah);
                for (auto& w : ayah) glyphs += shaper.shape(w).size();
            }
        benchmark::DoNotOptimize(glyphs);
    }
}
BENCHMARK(BM_ShapeAndColourWholeText)->Unit(benchmark::kMillisecond);
