// Speed of the Hijri calendar screen: building it (the 42 cells and their labels are
// made once), moving to the next month (texts, colours and opacity rewritten, the
// holiday rows rebuilt), and one frame of it drawn by the headless software renderer.
#include <benchmark/benchmark.h>

#include "bench/support/bench_stage.h"
#include "calendar/KalenderHijriah.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"

using namespace ve;

namespace {

struct Stage : bench_support::Stage {
    Stage() : bench_support::Stage("calendar", "2026-03-05T10:00:00") {
        SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
    }
};

void BuildTheCalendar(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        AutoreleasePool pool;
        benchmark::DoNotOptimize(KalenderHijriah::create());
    }
}
BENCHMARK(BuildTheCalendar)->Unit(benchmark::kMillisecond);

// Twelve months on and twelve back, so that every month's holiday rows are made.
void NextAndPreviousMonth(benchmark::State& state) {
    Stage stage;
    AutoreleasePool pool;
    RefPtr<KalenderHijriah> calendar(KalenderHijriah::create());
    for (auto _ : state) {
        for (int i = 0; i < 12; ++i) calendar->showNextMonth();
        for (int i = 0; i < 12; ++i) calendar->showPrevMonth();
    }
    state.SetItemsProcessed(24 * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(NextAndPreviousMonth)->Unit(benchmark::kMicrosecond);

void CalendarFrame(benchmark::State& state) {
    Stage stage;
    Director& d = Director::instance();
    Scene* scene = Scene::create();
    scene->addChild(KalenderHijriah::create());
    d.runWithScene(scene);
    for (int i = 0; i < 60; ++i) d.mainLoop(1.0f / 60);  // the entrance has settled
    for (auto _ : state) d.mainLoop(1.0f / 60);
    state.counters["drawCalls"] = stage.renderer.drawCalls();
}
BENCHMARK(CalendarFrame)->Unit(benchmark::kMillisecond);

}  // namespace
