#pragma once
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/image/atlas_writer.h"
#include "engine/render/font.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/services/file_utils.h"
#include "support/temp_dir.h"

// A director drawing into a small software frame whose pixels equal design points.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ve::Director& d = ve::Director::instance();
        d.reset();
        d.setDesignResolutionSize(64, 64);
        d.setFrameSize(64, 64);
        d.setRenderer(&renderer_);
        d.setClearColor({0, 0, 0, 255});
        saved_ = ve::FileUtils::instance().searchPaths();
        ve::FileUtils::instance().setSearchPaths({dir_.path()});
        d.runWithScene(ve::Scene::create());
    }
    void TearDown() override {
        ve::Director& d = ve::Director::instance();
        d.reset();
        d.setRenderer(nullptr);
        d.setDesignResolutionSize(614, 1024);
        ve::TextureCache::instance().removeAllTextures();
        ve::SpriteFrameCache::instance().removeSpriteFrames();
        ve::FileUtils::instance().setSearchPaths(saved_);
        pool_.drain();
    }
    ve::Scene* scene() { return ve::Director::instance().getRunningScene(); }
    const ve::Image& draw() {
        ve::Director::instance().mainLoop(1.0f / 60);
        return renderer_.frame();
    }
    // Pixel at design point (x, y) with y up.
    static const uint8_t* at(const ve::Image& img, int x, int yUp) { return img.pixel(x, img.height() - 1 - yUp); }
    // A solid picture file in the temp folder.
    std::string writePng(const std::string& name, int w, int h, ve::Color4B c) {
        ve::Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) { uint8_t* p = img.pixel(x, y); p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a; }
        img.savePng(dir_.file(name));
        return name;
    }
    testing_support::TempDir dir_;
    ve::SoftwareRenderer renderer_{64, 64};
    ve::AutoreleasePool pool_;
    std::vector<std::string> saved_;
};
