// Speed of the home screen: launch to the home screen taking input (the splash's 2.5 s
// plus the hand-over), building the home screen, and one frame of it with the countdown
// running, and switching the look (the choice made on the settings to the first frame of
// the home screen built again in the other look) — each drawn by the headless software
// renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/AppDelegate.h"
#include "app/SceneController.h"
#include "app/SplashScene.h"
#include "bench/support/bench_stage.h"
#include "core/Theme.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/ui/touch_group.h"
#include "home/MainScene.h"

using namespace ve;

namespace {

// A returning user on 5 March 2026 at 10:00 in Jakarta.
struct Stage : bench_support::Stage {
    Stage() : bench_support::Stage("home", "2026-03-05T10:00:00") {}
};

MainScene* runningHome() {
    Scene* s = Director::instance().getRunningScene();
    return s ? dynamic_cast<MainScene*>(s->getChildByTag(MainScene::kLayerTag)) : nullptr;
}

// Frames at the pace of real time (as the window runs them), from launch until the
// home screen is up and its layout takes touches.
void LaunchToHomeTakingInput(benchmark::State& state) {
    Stage stage;
    double beyond = 0;
    for (auto _ : state) {
        AutoreleasePool pool;
        Director::instance().reset();
        TextureCache::instance().removeAllTextures();
        auto start = std::chrono::steady_clock::now();
        AppDelegate app;
        app.applicationDidFinishLaunching();
        auto last = start;
        for (;;) {
            auto now = std::chrono::steady_clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            Director::instance().mainLoop(dt);
            MainScene* home = runningHome();
            if (home && home->layoutGroup && home->layoutGroup->isTouchEnabled() && !home->busy) break;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        beyond += seconds - SplashScene::kMinimumSeconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ms_beyond_splash"] = 1000 * beyond / static_cast<double>(state.iterations());
}
BENCHMARK(LaunchToHomeTakingInput)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BuildTheHomeScreen(benchmark::State& state) {
    Stage stage;
    SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
    for (auto _ : state) {
        AutoreleasePool pool;
        benchmark::DoNotOptimize(MainScene::scene());
    }
}
BENCHMARK(BuildTheHomeScreen)->Unit(benchmark::kMillisecond);

void HomeFrameWithTheCountdownRunning(benchmark::State& state) {
    Stage stage;
    SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
    Director& d = Director::instance();
    d.runWithScene(MainScene::scene());
    for (int i = 0; i < 60; ++i) d.mainLoop(1.0f / 60);  // the entrance has settled
    MainScene* home = runningHome();
    if (!home || !home->isScheduled(&MainScene::updateCounterPrayer)) state.SkipWithError("no countdown running");
    for (auto _ : state) d.mainLoop(1.0f / 60);
    state.counters["drawCalls"] = stage.renderer.drawCalls();
}
BENCHMARK(HomeFrameWithTheCountdownRunning)->Unit(benchmark::kMillisecond);

// Light to dark and back, alternately: the choice kept, the look applied (the shared sheet
// registered again), the home screen built on its settings and its first frame drawn.
void SwitchTheLook(benchmark::State& state) {
    Stage stage;
    Theme::setChoice(ThemeChoice::Light);
    SceneController::getInstance()->showDavazuRiruveScene();
    Director& d = Director::instance();
    for (int i = 0; i < 60; ++i) d.mainLoop(1.0f / 60);
    bool dark = false;
    for (auto _ : state) {
        AutoreleasePool pool;
        dark = !dark;
        Theme::setChoice(dark ? ThemeChoice::Dark : ThemeChoice::Light);
        if (Theme::apply()) SceneController::getInstance()->showDavazuRiruveSettings();
        d.mainLoop(1.0f / 60);  // the new screen replaces the old one and is drawn
        d.mainLoop(1.0f / 60);
        if (Theme::isDark() != dark || !runningHome()) state.SkipWithError("the look did not change");
    }
    Theme::setChoice(ThemeChoice::Light);
    Theme::apply();
    Theme::enterScreen(false);
}
BENCHMARK(SwitchTheLook)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
