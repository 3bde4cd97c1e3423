// Surah generation speed: Al-Baqarah (goal 5 ms or less) and all 114 surahs (goal 60 ms
// or less), from the generated Quran resources in the build tree. When those are not
// built, the "Generated" cases say so and only the synthetic cases run: streams and
// line files made here with the whole Quran's proportions (about 77,400 words, 325,000
// letters and 380,000 marks, spread by ayah count; Al-Baqarah given its own real size).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "quran/QuranGenerator.h"
#include "quran/QuranTables.h"
#include "quran/QuranVariable.h"

namespace {

namespace fs = std::filesystem;

// A private store and external folder, so that a run touches nothing of the user's.
const std::string& scratch() {
    static const std::string dir = [] {
        std::string tmpl = (fs::temp_directory_path() / "velmira-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        auto& files = ve::FileUtils::instance();
        files.setWritablePath(tmpl + "/data/");
        files.setExternalPath(tmpl + "/external/");
        ve::UserDefault::resetInstance();
        std::atexit([] { fs::remove_all(scratch()); });
        return tmpl + "/";
    }();
    return dir;
}

void writeSyntheticSurah(const std::string& root, int surah, int words, int lettersPerWord, int marksPerLetter) {
    const int ayahs = quran_tables::kAyahCounts[surah - 1];
    std::string stream, lines;
    int wordsLeft = words;
    for (int a = 1; a <= ayahs; ++a) {
        const int w = wordsLeft / (ayahs - a + 1);
        wordsLeft -= w;
        for (int i = 0; i < w; ++i) {
            for (int l = 0; l < lettersPerWord; ++l) {
                stream += {1, static_cast<char>(65 + l), static_cast<char>(l % 9)};
                for (int m = 0; m < marksPerLetter; ++m) stream += {2, static_cast<char>(80 + m), 0, char(150), char(160)};
            }
            stream += ' ';
        }
        stream += '\n';
        lines += "Ayah " + std::to_string(a) + std::string(60 * w / 2 + 20, 'x') + "\n";
    }
    const std::string nnn = threeDigitNumber(surah);
    auto& files = ve::FileUtils::instance();
    files.writeFile(root + "chapsInaNew/" + std::to_string(surah) + ".res", stream);
    files.writeFile(root + "inatransliteration/" + std::to_string(surah) + ".dat", lines);
    files.writeFile(root + "translations/27/" + nnn + ".dat", lines);
    files.writeFile(root + "translations/40/" + nnn + ".dat", lines);
}

bool useGenerated() {
    scratch();
    ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES});
    QuranVariable::getInstance()->mushafStyle = 1;
    QuranVariable::getInstance()->transliterationStyle = 1;
    return ve::FileUtils::instance().isFileExist("chapsInaNew/2.res") &&
           ve::FileUtils::instance().isFileExist("chapsInaNew/114.res");
}

void useSynthetic() {
    static const std::string root = [] {
        std::string r = scratch() + "synthetic/";
        // Al-Baqarah: about 6,100 words of 4 letters with 1.2 marks each on average.
        for (int s = 1; s <= quran_tables::kSurahCount; ++s) {
            const int ayahs = quran_tables::kAyahCounts[s - 1];
            writeSyntheticSurah(r, s, s == 2 ? 6144 : ayahs * 77430 / 6236, 4, 1);
        }
        return r;
    }();
    ve::FileUtils::instance().setSearchPaths({root});
    QuranVariable::getInstance()->mushafStyle = 1;
    QuranVariable::getInstance()->transliterationStyle = 1;
}

void generateSurahs(benchmark::State& state, int first, int last) {
    QuranGenerator* g = QuranGenerator::getInstance();
    std::size_t ayahs = 0;
    for (auto _ : state) {
        ayahs = 0;
        for (int s = first; s <= last; ++s) {
            AyatList list = g->generateSurah(s);
            ayahs += list.size();
            benchmark::DoNotOptimize(list.data());
        }
    }
    state.counters["ayahs"] = static_cast<double>(ayahs);
}

void BM_GeneratedAlBaqarah(benchmark::State& state) {
    if (!useGenerated()) {
        state.SkipWithError("the generated Quran resources are not in build/resources (build them first)");
        return;
    }
    generateSurahs(state, 2, 2);
}

void BM_GeneratedAllSurahs(benchmark::State& state) {
    if (!useGenerated()) {
        state.SkipWithError("the generated Quran resources are not in build/resources (build them first)");
        return;
    }
    generateSurahs(state, 1, 114);
}

void BM_SyntheticAlBaqarah(benchmark::State& state) {
    useSynthetic();
    generateSurahs(state, 2, 2);
}

void BM_SyntheticAllSurahs(benchmark::State& state) {
    useSynthetic();
    generateSurahs(state, 1, 114);
}

}  // namespace

BENCHMARK(BM_GeneratedAlBaqarah)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneratedAllSurahs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticAlBaqarah)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyntheticAllSurahs)->Unit(benchmark::kMillisecond);
