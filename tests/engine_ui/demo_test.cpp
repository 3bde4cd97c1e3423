// The demo layout with the application's own sprite sheet and fonts, drawn at full
// size. Set VELMIRA_UI_DEMO_PNG to a file name to keep the picture.
#include <cstdlib>

#include "engine/render/software_renderer.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/timeline.h"
#include "ui_fixture.h"

using namespace ve;
using namespace ve::ui;

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& d = Director::instance();
        d.reset();
        d.setDesignResolutionSize(614, 1024);
        d.setFrameSize(614, 1024);
        d.setRenderer(&renderer_);
        saved_ = FileUtils::instance().searchPaths();
        FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, VELMIRA_SOURCE_RESOURCES,
                                              std::string(VELMIRA_TEST_FIXTURES) + "/ui"});
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist"))
            << "the generated sprite sheet (build the resources target)";
        d.runWithScene(Scene::create());
    }
    void TearDown() override {
        Director& d = Director::instance();
        d.reset();
        d.setRenderer(nullptr);
        clearLayoutCache();
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeSpriteFrames();
        FileUtils::instance().setSearchPaths(saved_);
        pool_.drain();
    }
    Color4B pixel(int x, int y) {
        const Image& img = renderer_.frame();
        const uint8_t* p = img.pixel(x, img.height() - 1 - y);
        return {p[0], p[1], p[2], p[3]};
    }
    SoftwareRenderer renderer_{614, 1024};
    AutoreleasePool pool_;
    std::vector<std::string> saved_;
};

TEST_F(DemoTest, TheDemoScreenLoadsAnimatesAndDraws) {
    auto* group = TouchGroup::create();
    Director::instance().getRunningScene()->addChild(group);
    LogCapture log;
    Widget* root = loadLayout("demo.ExportJson");
    ASSERT_NE(root, nullptr) << (log.lines().empty() ? "" : log.lines()[0]);
    group->addWidget(root);
    bool opened = false;
    ASSERT_TRUE(root->playAnimation("openScene", [&] { opened = true; }));
    for (int i = 0; i < 40 && !opened; ++i) Director::instance().mainLoop(1.0f / 60);
    EXPECT_TRUE(opened);
    root->find<TextField>("fieldSender")->setText("Quillnest");
    Director::instance().mainLoop(1.0f / 60);

    EXPECT_EQ(root->find<ListView>("listEvent")->getItemCount(), 5u);
    const Color4B background(242, 247, 236, 255);
    EXPECT_NE(pixel(300, 1010), background) << "the header, drawn over its whole box";
    EXPECT_NE(pixel(300, 930), background);
    EXPECT_EQ(pixel(300, 315), background) << "list rows are cut at the top of the view";
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("not found"), std::string::npos) << line;

    if (const char* out = std::getenv("VELMIRA_UI_DEMO_PNG")) {
        std::string error;
        EXPECT_TRUE(Director::instance().screenshot().savePng(out, &error)) << error;
    }
}
