// Speed and memory of the Quran reader, headless at 614 × 1024 with the software
// renderer drawing every frame:
//   - opening Al-Baqarah from the menu tap to the first frame with its ayahs, without
//     the designed waits (the 20-frame slide and the 0.5 s spinner): the tap's frame plus
//     the frame that generates the surah and draws it;
//   - frames while Al-Baqarah scrolls under repeated flings (p99 and maximum), and the
//     resident memory with it open, in the light look (0) and in the dark one (1);
//   - the menu's search over all 6,236 ayahs.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/bench_stage.h"
#include "core/Theme.h"
#include "engine/scene/director.h"
#include "quran/QuranSearch.h"
#include "quran/QuranVariable.h"
#include "quran/ReadQuranScene.h"

using namespace ve;

namespace {

constexpr float kFrame = 1.0f / 60;

// The shared stage with an English reader's settings loaded.
struct Stage : bench_support::Stage {
    Stage() : bench_support::Stage("reader", "2026-03-05T10:00:00", 1) { QuranVariable::getInstance()->loadAllSetting(); }
};

ReadQuranScene* reader() {
    Scene* s = Director::instance().getRunningScene();
    return s ? dynamic_cast<ReadQuranScene*>(s->getChildByTag(ReadQuranScene::kLayerTag)) : nullptr;
}

void frames(int n) {
    for (int i = 0; i < n; ++i) Director::instance().mainLoop(kFrame);
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// One frame: its processor time on the main thread (what the frame costs, also on a
// machine busy with other work); the wall time goes to `wall` when given.
double frameSeconds(double* wall = nullptr) {
    auto start = std::chrono::steady_clock::now();
    const double cpu = threadCpuSeconds();
    Director::instance().mainLoop(kFrame);
    if (wall) *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return threadCpuSeconds() - cpu;
}

void tap(Point at) {
    Director& d = Director::instance();
    d.queueTouches(TouchPhase::Began, {{0, d.convertToUI(at)}});
    frames(1);
    d.queueTouches(TouchPhase::Ended, {{0, d.convertToUI(at)}});
}

// Runs the reader on its menu and opens Al-Baqarah with a tap on its row.
ReadQuranScene* openBaqarah(double* measured) {
    Director& d = Director::instance();
    QuranVariable::getInstance()->currentSurah = 1;
    QuranVariable::getInstance()->currentAyah = 1;
    if (d.getRunningScene()) d.replaceScene(ReadQuranScene::scene());
    else d.runWithScene(ReadQuranScene::scene());
    frames(40);
    ReadQuranScene* r = reader();
    tap({200, 856 - 64 * 2 - 32});
    double work = frameSeconds();  // the tap: the menu's handler starts the slide
    // The slide and the spinner's wait, up to the frame that generates the surah.
    while (r->ayahs.empty() || r->ayahs.front()->surah != 2) {
        const bool generatesNow = r->isScheduled(&ReadQuranScene::threadGenerateContent) && r->elapsed + kFrame >= 0.5f;
        const double t = frameSeconds();
        if (generatesNow) work += t;
    }
    if (measured) *measured = work;
    return r;
}

void OpenAlBaqarahFromMenuTap(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        AutoreleasePool pool;
        double seconds = 0;
        openBaqarah(&seconds);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(OpenAlBaqarahFromMenuTap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void FlingAlBaqarah(benchmark::State& state) {
    Stage stage;
    AutoreleasePool pool;
    Theme::setChoice(state.range(0) ? ThemeChoice::Dark : ThemeChoice::Light);
    Theme::enterScreen(true);
    Theme::apply();
    openBaqarah(nullptr);
    frames(30);
    Director& d = Director::instance();
    std::vector<double> times, walls;
    auto frame = [&] {
        double wall = 0;
        times.push_back(frameSeconds(&wall));
        walls.push_back(wall);
    };
    for (auto _ : state) {
        // A fling upward (on through the surah), then the glide until it stops.
        d.queueTouches(TouchPhase::Began, {{0, d.convertToUI({300, 150})}});
        frame();
        for (int i = 1; i <= 3; ++i) {
            d.queueTouches(TouchPhase::Moved, {{0, d.convertToUI({300, 150.0f + 150 * i})}});
            frame();
        }
        d.queueTouches(TouchPhase::Ended, {{0, d.convertToUI({300, 600})}});
        for (int i = 0; i < 120; ++i) frame();
        if (reader()->readingList->items->last()->index >= 280) {
            state.PauseTiming();
            reader()->readingList->jumpToIndex(0);
            frames(20);
            state.ResumeTiming();
        }
    }
    auto percentile = [](std::vector<double> v, int p) {
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, v.size() * p / 100)] * 1000;
    };
    state.counters["frames"] = static_cast<double>(times.size());
    state.counters["cpu_p50_ms"] = percentile(times, 50);
    state.counters["cpu_p99_ms"] = percentile(times, 99);
    state.counters["cpu_max_ms"] = percentile(times, 100);
    state.counters["wall_p99_ms"] = percentile(walls, 99);
    state.counters["resident_MB"] = residentKilobytes() / 1024.0;
    Theme::enterScreen(false);
}
BENCHMARK(FlingAlBaqarah)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(15);

void SearchAllAyahs(benchmark::State& state) {
    Stage stage;
    QuranSearch* search = QuranSearch::getInstance();
    search->ensureLoaded();
    const char* queries[] = {"mercy", "the most merciful", "rahim", "yasin", "2:255"};
    const char* query = queries[state.range(0)];
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = search->search(query).size();
        benchmark::DoNotOptimize(hits);
    }
    state.SetLabel(std::string(query) + ": " + std::to_string(hits) + " hits");
}
BENCHMARK(SearchAllAyahs)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void LoadSearchTexts(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        QuranSearch fresh;
        fresh.ensureLoaded();
    }
}
BENCHMARK(LoadSearchTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
