#pragma once
// Dialog tests: the headless stage with the shared sheet and fonts of the generated
// resources, the English string table, and a screen layer to show dialogs on.
#include <string>
#include <vector>

#include "core/DialogUtils.h"
#include "core/i18n.h"
#include "engine/image/image.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture.h"
#include "engine/services/file_utils.h"
#include "support/stage_fixture.h"
#include "support/temp_dir.h"

class DialogTest : public testing_support::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        saved_ = ve::FileUtils::instance().searchPaths();
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, VELMIRA_SOURCE_RESOURCES, dir_.path()});
        ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
        useLanguage("en");
        screen = ve::Layer::create();
        screen->setTouchEnabled(true);
        stage()->addChild(screen);
    }
    void TearDown() override {
        StageTest::TearDown();
        ve::SpriteFrameCache::instance().removeSpriteFrames();
        ve::TextureCache::instance().removeAllTextures();
        ve::FileUtils::instance().setSearchPaths(saved_);
        i18n::getInstance()->reset();
    }
    static void useLanguage(const std::string& code) {
        i18n::getInstance()->reset();
        i18n::getInstance()->setLanguage(code);
        i18n::getInstance()->loadProperty("string");
    }
    // A plain picture file of the given size in the test's folder.
    std::string picture(const std::string& name, int w, int h) {
        ve::Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = img.pixel(x, y);
                p[0] = 200; p[1] = 120; p[2] = 40; p[3] = 255;
            }
        img.savePng(dir_.file(name));
        return name;
    }
    // The world point at the middle of a node.
    static ve::Point middleOf(ve::Node* n) {
        ve::Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    ve::Layer* screen = nullptr;
    testing_support::TempDir dir_;
    std::vector<std::string> saved_;
};
