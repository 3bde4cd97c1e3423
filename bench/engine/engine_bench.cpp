// Speed of the engine's frame: drawing in the headless backend, updating a large tree
// with running actions, and a burst of store writes with their flush.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/render/font.h"
#include "engine/render/label.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/services/user_default.h"

using namespace ve;

namespace {

// A sheet of 16 frames of 40 × 40 with soft round ink, like the screens' icons.
Texture* iconSheet() {
    Image sheet(160, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            uint8_t* p = sheet.pixel(x, y);
            int cx = x % 40 - 20, cy = y % 40 - 20;
            int d2 = cx * cx + cy * cy;
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = 180;
            p[3] = d2 < 324 ? 255 : d2 < 400 ? 128 : 0;
        }
    return Texture::create(std::move(sheet));
}

void FrameOf1000SpritesAnd50Labels(benchmark::State& state) {
    AutoreleasePool pool;
    Director& d = Director::instance();
    d.reset();
    SoftwareRenderer renderer(614, 1024);
    d.setFrameSize(614, 1024);
    d.setRenderer(&renderer);
    Fonts::instance().setAlias("Bench", Fonts::systemFallback());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create({30, 90, 60, 255}));
    Texture* sheet = iconSheet();
    for (int i = 0; i < 1000; ++i) {
        int f = i % 16;
        Sprite* s = Sprite::createWithTexture(sheet, Rect((f % 4) * 40.0f, (f / 4) * 40.0f, 40, 40));
        s->setPosition(20 + (i * 37) % 574, 20 + (i * 53) % 984);
        if (i % 7 == 0) s->setRotation(static_cast<float>(i % 90));
        if (i % 5 == 0) s->setColor({255, 200, 120});
        scene->addChild(s);
    }
    for (int i = 0; i < 50; ++i) {
        Label* l = Label::create("Subuh 04:31 — Dzuhur 11:52", "Bench", 24);
        l->setPosition(307, 20 + i * 20);
        scene->addChild(l);
    }
    d.runWithScene(scene);
    for (auto _ : state) d.mainLoop(1.0f / 60);
    state.counters["drawCalls"] = renderer.drawCalls();
    d.reset();
    d.setRenderer(nullptr);
}
BENCHMARK(FrameOf1000SpritesAnd50Labels)->Unit(benchmark::kMillisecond);

void UpdateOf5000NodesWithActions(benchmark::State& state) {
    AutoreleasePool pool;
    Director& d = Director::instance();
    d.reset();
    d.setRenderer(nullptr);
    Scene* scene = Scene::create();
    // 50 groups of 100 nodes, every node moving, fading and turning forever.
    for (int g = 0; g < 50; ++g) {
        Node* group = Node::create();
        scene->addChild(group);
        for (int i = 0; i < 100; ++i) {
            Node* n = Node::create();
            group->addChild(n);
            n->runAction(RepeatForever::create(
                Sequence::create(Spawn::create(MoveBy::create(0.5f, {10, 0}), FadeTo::create(0.5f, 100)),
                                 Spawn::create(MoveBy::create(0.5f, {-10, 0}), FadeTo::create(0.5f, 255)))));
            n->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
        }
    }
    d.runWithScene(scene);
    for (auto _ : state) d.mainLoop(1.0f / 60);
    d.reset();
}
BENCHMARK(UpdateOf5000NodesWithActions)->Unit(benchmark::kMillisecond);

void ThirtyStoreWritesAndAFlush(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / ("velmira-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        UserDefault store((dir / "UserDefault.sqlite").string());
        int round = 0;
        for (auto _ : state) {
            for (int i = 0; i < 10; ++i) {
                store.setInteger("int" + std::to_string(i), round + i);
                store.setString("text" + std::to_string(i), "04:3" + std::to_string(i) + "|");
                store.setFloat("float" + std::to_string(i), 0.5f * i + round);
            }
            benchmark::DoNotOptimize(store.flush());
            ++round;
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(ThirtyStoreWritesAndAFlush)->Unit(benchmark::kMillisecond);

}  // namespace
