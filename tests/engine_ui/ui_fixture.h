#pragma once
// A director drawing into a 200 × 200 software frame (one pixel per design point),
// with a small sprite sheet of solid pictures and the ui fixtures on the search path.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/image/atlas_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/services/file_utils.h"
#include "engine/ui/armature.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/touch_group.h"
#include "support/temp_dir.h"

class UiTest : public ::testing::Test {
protected:
    static constexpr int kSize = 200;

    void SetUp() override {
        ve::Director& d = ve::Director::instance();
        d.reset();
        d.setDesignResolutionSize(kSize, kSize);
        d.setFrameSize(kSize, kSize);
        d.setRenderer(&renderer_);
        d.setClearColor({0, 0, 0, 255});
        saved_ = ve::FileUtils::instance().searchPaths();
        ve::FileUtils::instance().setSearchPaths({dir_.path(), std::string(VELMIRA_TEST_FIXTURES) + "/ui"});
        writeSheet();
        ASSERT_TRUE(ve::SpriteFrameCache::instance().addSpriteFramesWithFile("ui_test.plist"));
        d.runWithScene(ve::Scene::create());
    }
    void TearDown() override {
        ve::Director& d = ve::Director::instance();
        d.reset();
        d.setRenderer(nullptr);
        d.setDesignResolutionSize(614, 1024);
        ve::ui::clearLayoutCache();
        ve::ui::ArmatureCache::instance().clear();
        ve::TextureCache::instance().removeAllTextures();
        ve::SpriteFrameCache::instance().removeSpriteFrames();
        ve::FileUtils::instance().setSearchPaths(saved_);
        pool_.drain();
    }

    // Solid pictures: name, size, colour.
    void writeSheet() {
        struct P { const char* name; int w, h; ve::Color4B c; };
        const P pictures[] = {
            {"btn.png", 40, 20, {0, 0, 255, 255}},      {"btn_p.png", 40, 20, {0, 255, 255, 255}},
            {"btn_d.png", 40, 20, {128, 128, 128, 255}}, {"box.png", 16, 16, {255, 255, 255, 255}},
            {"check.png", 8, 8, {255, 0, 0, 255}},       {"bg.png", 10, 10, {0, 128, 0, 255}},
            {"row.png", 100, 30, {255, 255, 0, 255}},    {"dl_0.png", 8, 8, {255, 0, 0, 255}},
            {"dl_1.png", 8, 8, {0, 255, 0, 255}},        {"dl_2.png", 8, 8, {0, 0, 255, 255}},
        };
        ve::AtlasWriter w;
        for (const P& p : pictures) w.add({p.name, solid(p.w, p.h, p.c), std::nullopt, {}, std::nullopt});
        std::string error;
        ASSERT_TRUE(w.write(dir_.file("ui_test.png"), dir_.file("ui_test.plist"), &error)) << error;
        solid(30, 30, {255, 0, 255, 255}).savePng(dir_.file("photo.png"));
    }
    static ve::Image solid(int w, int h, ve::Color4B c) {
        ve::Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = img.pixel(x, y);
                p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
            }
        return img;
    }
    // A layout file written into the temp folder.
    std::string writeLayout(const std::string& name, const std::string& json) {
        ve::FileUtils::instance().writeFile(dir_.file(name), json);
        return name;
    }

    ve::Scene* scene() { return ve::Director::instance().getRunningScene(); }
    // A running touch group holding the layout's root.
    ve::ui::Widget* stage(const std::string& layout) {
        group_ = ve::ui::TouchGroup::create();
        scene()->addChild(group_);
        ve::ui::Widget* root = ve::ui::loadLayout(layout);
        if (root) group_->addWidget(root);
        return root;
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) ve::Director::instance().mainLoop(dt);
    }
    const ve::Image& draw() { frames(1); return renderer_.frame(); }
    // Pixel at design point (x, y), y up.
    ve::Color4B pixel(int x, int y) {
        const ve::Image& img = renderer_.frame();
        const uint8_t* p = img.pixel(x, img.height() - 1 - y);
        return {p[0], p[1], p[2], p[3]};
    }

    // Touches at design points (the frame is one pixel per point, y down).
    static ve::Vec2 view(ve::Vec2 world) { return {world.x, kSize - world.y}; }
    void touch(ve::TouchPhase phase, ve::Vec2 world, int id = 0) {
        ve::Director::instance().queueTouches(phase, {{id, view(world)}});
        frames(1);
    }
    void tap(ve::Vec2 world) {
        touch(ve::TouchPhase::Began, world);
        touch(ve::TouchPhase::Ended, world);
    }
    void drag(ve::Vec2 from, ve::Vec2 to, int steps) {
        touch(ve::TouchPhase::Began, from);
        for (int i = 1; i <= steps; ++i) touch(ve::TouchPhase::Moved, from + (to - from) * (float(i) / steps));
        touch(ve::TouchPhase::Ended, to);
    }

    testing_support::TempDir dir_;
    ve::SoftwareRenderer renderer_{kSize, kSize};
    ve::AutoreleasePool pool_;
    std::vector<std::string> saved_;
    ve::ui::TouchGroup* group_ = nullptr;
};

namespace ve {
inline std::ostream& operator<<(std::ostream& o, const Color4B& c) {
    return o << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace ve
