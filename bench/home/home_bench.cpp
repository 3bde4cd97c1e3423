// Speed of the home screen: launch to the home screen taking input (the splash's 2.5 s
// plus the hand-over), building the home screen, and one frame of it with the countdown
// running — each drawn by the headless software renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/AppDelegate.h"
#include "app/SplashScene.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "engine/ui/touch_group.h"
#include "host/recording_host.h"
#include "orvlib/ORV_Bridge.h"
#include "prayer/MainScene.h"

using namespace ve;

namespace {

// Resources, a fresh store of a returning user, the clock pinned in Jakarta.
struct Stage {
    Stage() : dir(std::filesystem::temp_directory_path() / ("velmira-home-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir);
        const std::string source = withTrailingSlash(VELMIRA_SOURCE_RESOURCES);
        FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, source, source + "layouts/"});
        FileUtils::instance().setWritablePath(dir.string());
        UserDefault::resetInstance();
        UserDefault::instance().setBool("firstRun", false);
        UserDefault::instance().setInteger("language", 0);
        UserDefault::instance().flush();
        Clock::setTimeZone("Asia/Jakarta");
        Clock::instance().pin({*Clock::parseLocalDateTime("2026-03-05T10:00:00"), 0});
        ORV_Bridge::getInstance();
        Director& d = Director::instance();
        d.reset();
        d.setFrameSize(614, 1024);
        d.setRenderer(&renderer);
    }
    ~Stage() {
        Director::instance().reset();
        Director::instance().setRenderer(nullptr);
        UserDefault::resetInstance();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    SoftwareRenderer renderer{614, 1024};
    host::RecordingHost host;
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

}  // namespace
