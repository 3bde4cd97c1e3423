// The widget gallery driven as a script drives it: by node names, drags and the back key.
#include "app/AppDelegate.h"
#include "app/gallery/WidgetGallery.h"
#include "app/NamedScenes.h"
#include "core_dialogs/dialog_fixture.h"
#include "engine/platform/run_options.h"
#include "engine/platform/script.h"

using namespace ve;

class GalleryTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Director::instance().replaceScene(velmira::createNamedScene("widgets"));
        frames(1);
        gallery = static_cast<WidgetGallery*>(stage()->findByName("widgetGallery"));
        ASSERT_NE(gallery, nullptr);
    }
    void run(const std::string& script) {
        std::string error;
        auto commands = parseScript(script, &error);
        ASSERT_TRUE(commands) << error;
        ASSERT_TRUE(runner.run(*commands, &error)) << error;
    }
    std::string status() { return gallery->statusLabel->getString(); }

    WidgetGallery* gallery = nullptr;
    ScriptRunner runner{1.0f / 60};
};

TEST_F(GalleryTest, ShowsTheThreeListsFilledFromTheStringTables) {
    EXPECT_GT(gallery->namesList->items->count(), 3u);
    EXPECT_GE(gallery->numberOfItems(gallery->namesList), 99u);
    EXPECT_EQ(gallery->monthList->getNearCenterItem()->index, 8);
    EXPECT_EQ(gallery->pager->getNearCenterItem()->index, 0);
    EXPECT_EQ(gallery->pageLabel->getString(), "1 / 6");
    for (const char* name : {"namesList", "monthList", "pager", "btnDialog", "btnToast", "btnList", "statusLabel"})
        EXPECT_NE(stage()->findByName(name), nullptr) << name;
}

TEST_F(GalleryTest, TheListsAndThePagerFollowDrags) {
    run("drag 457 560 457 624 0.5\nwait 0.4\ndrag 520 290 180 290 0.6\nwait 0.4");
    EXPECT_EQ(status(), "Shawwal");  // one month on
    EXPECT_EQ(gallery->pageLabel->getString(), "2 / 6");
    run("drag 157 560 157 860 0.1\nwait 3");
    EXPECT_GT(gallery->namesList->firstVisibleItem()->index, 5);
}

TEST_F(GalleryTest, TheExitDialogReportsItsButtonAndGivesTheListsBackTheirTouch) {
    run("tap @btnDialog\nwait 0.6");
    EXPECT_FALSE(gallery->namesList->isTouchEnabled());
    EXPECT_NE(stage()->findByName("dialogYes"), nullptr);
    run("tap @dialogRate\nwait 0.6");
    EXPECT_EQ(status(), "Rate");
    EXPECT_TRUE(gallery->namesList->isTouchEnabled());
    EXPECT_EQ(stage()->findByName("dialogPanel"), nullptr);
    // The back key closes an open dialog with no button.
    run("tap @btnDialog\nwait 0.6\nback\nwait 0.6");
    EXPECT_EQ(status(), "-");
}

TEST_F(GalleryTest, TheListDialogOpensOnTheCurrentCorrectionAndReportsTheChosenRow) {
    run("tap @btnList\nwait 0.6\ndrag 307 500 307 712 0.6\nwait 0.4\ntap @listDialogYes\nwait 0.5");
    EXPECT_EQ(status(), "Hijri Correction: 2 days");
    run("tap @btnList\nwait 0.6");
    auto* dialog = DialogUtils::getInstance()->listDialog;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectedIndex, 12);  // opens at +2
    run("tap @listDialogNo\nwait 0.5");
    EXPECT_EQ(status(), "Hijri Correction: 2 days");
}

TEST_F(GalleryTest, AToastRisesAndGoes) {
    run("tap @btnToast\nwait 0.6");
    Node* toast = nullptr;
    for (Node* c : gallery->getChildren())
        if (std::string(c->typeName()) == "Toast") toast = c;
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(static_cast<Toast*>(toast)->label->getString(), "Shared via Velmira");
    EXPECT_NEAR(toast->getPositionY(), 512, 1e-3);
    run("wait 2.5");
    for (Node* c : gallery->getChildren()) EXPECT_STRNE(c->typeName(), "Toast");
}

TEST_F(GalleryTest, TheRunnerTakesTheSceneByName) {
    std::string error;
    auto options = parseRunOptions({"--headless", "--scene", "widgets", "--frames", "3"}, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->scene, "widgets");
    EXPECT_FALSE(parseRunOptions({"--headless", "--scene"}, &error));
    EXPECT_NE(error.find("--scene"), std::string::npos);
}

TEST_F(GalleryTest, TheLaunchStartsOnANamedSceneAndRefusesAnUnknownOne) {
    AppDelegate app;
    app.startScene = "widgets";
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frames(1);
    EXPECT_NE(stage()->findByName("widgetGallery"), nullptr);
    AppDelegate wrong;
    wrong.startScene = "nothing-here";
    EXPECT_FALSE(wrong.applicationDidFinishLaunching());
}
