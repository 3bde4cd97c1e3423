// Speed of the collection screens: building a menu (35 prayer rows, 100 names), opening
// the detail pages on the tallest prayer and on hadith 27, a page turn to its end, and
// one frame of the detail — drawn by the headless software renderer.
#include <benchmark/benchmark.h>

#include "bench/support/bench_stage.h"
#include "collections/KD_DoaDetail2.h"
#include "collections/KD_GlobalVariables.h"
#include "collections/KD_SceneMenu.h"
#include "core/GlobalVariables.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/audio_engine.h"

using namespace ve;

namespace {

// The shared stage with silent audio, the settings loaded and the home sheet.
struct Stage : bench_support::Stage {
    Stage() : bench_support::Stage("collections", "2026-03-05T10:00:00") {
        AudioEngine::getInstance().useNullBackend();
        GlobalVariables::getInstance()->loadSetting();
        SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
    }
};

// The menu of the collection (kind) with the catalog's list set as the menu sets it.
void openMenu(int kind) {
    GlobalVariables::getInstance()->contentKind = kind;
    Director::instance().runWithScene(KD_SceneMenu::scene());
    Director::instance().mainLoop(1.0f / 60);
}

void BuildAMenu(benchmark::State& state) {
    Stage stage;
    GlobalVariables::getInstance()->contentKind = static_cast<int>(state.range(0));
    for (auto _ : state) {
        AutoreleasePool pool;
        benchmark::DoNotOptimize(KD_SceneMenu::scene());
    }
}
BENCHMARK(BuildAMenu)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The detail scene on a row: prayer 18 (row 20, four parts) or hadith 27 (row 26).
void OpenTheDetail(benchmark::State& state) {
    Stage stage;
    const int kind = static_cast<int>(state.range(0)), row = static_cast<int>(state.range(1));
    openMenu(kind);
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    for (auto _ : state) {
        AutoreleasePool pool;
        catalog->selectedIndex = row;
        catalog->selectedId = catalog->currentList->at(static_cast<size_t>(row))->id;
        benchmark::DoNotOptimize(KD_DoaDetail2::scene());
    }
}
BENCHMARK(OpenTheDetail)->Args({0, 20})->Args({1, 26})->Unit(benchmark::kMillisecond);

KD_DoaDetail2* runningDetail() {
    Scene* s = Director::instance().getRunningScene();
    return s ? dynamic_cast<KD_DoaDetail2*>(s->getChildByTag(KD_DoaDetail2::kLayerTag)) : nullptr;
}

void TurnAPage(benchmark::State& state) {
    Stage stage;
    openMenu(1);
    KD_GlobalVariables::getInstance()->selectedIndex = 0;
    Director::instance().pushScene(KD_DoaDetail2::scene());
    Director::instance().mainLoop(1.0f / 60);
    KD_DoaDetail2* d = runningDetail();
    if (!d) state.SkipWithError("no detail");
    for (auto _ : state) {
        d->nextPage();
        Director::instance().mainLoop(1.0f / 60);
    }
}
BENCHMARK(TurnAPage)->Unit(benchmark::kMillisecond);

void DetailFrame(benchmark::State& state) {
    Stage stage;
    openMenu(0);
    KD_GlobalVariables::getInstance()->selectedIndex = 20;
    Director::instance().pushScene(KD_DoaDetail2::scene());
    for (int i = 0; i < 30; ++i) Director::instance().mainLoop(1.0f / 60);
    for (auto _ : state) Director::instance().mainLoop(1.0f / 60);
    state.counters["drawCalls"] = stage.renderer.drawCalls();
}
BENCHMARK(DetailFrame)->Unit(benchmark::kMillisecond);

}  // namespace
