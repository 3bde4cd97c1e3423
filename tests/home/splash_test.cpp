// The splash: at least 2.5 seconds and the home sheet loaded, then the screen the
// "selectedWidget" key asks for; and the way home from any screen.
#include "home/home_fixture.h"

#include "app/SceneController.h"
#include "app/SplashScene.h"
#include "engine/render/texture.h"
#include "engine/ui/timeline.h"
#include "engine/ui/widget.h"
#include "quran/QuranVariable.h"
#include "quran/ReadQuranScene.h"
#include "support/dark_look.h"
#include "support/pump.h"
#include "engine/ui/image_view.h"
#include "engine/ui/panel.h"
#include "core/Theme.h"

using namespace home_test;

namespace {

class Splash : public HomeTest {
protected:
    SplashScene* runSplash() {
        testing_support::SettingsSandbox::pinLocal("2026-03-05T10:00:00");
        ve::TextureCache::instance().removeTextureForKey("DavazuRiruve0.png");
        ve::Director::instance().runWithScene(SplashScene::scene());
        frames(1);
        return splash();
    }
    SplashScene* splash() const {
        ve::Scene* s = ve::Director::instance().getRunningScene();
        return s && !s->getChildren().empty() ? dynamic_cast<SplashScene*>(s->getChildren().front()) : nullptr;
    }
    // Frames until the hand-over (or the bound), with the texture loader's time real.
    void runUntilHome(double boundSeconds = 10) {
        for (int i = 0; i < boundSeconds * 60 && !home(); ++i) {
            frames(1);
            if (splash() && splash()->elapsed > SplashScene::kMinimumSeconds && !splash()->texturesLoaded)
                testing_support::pumpUntil([&] { return ve::TextureCache::instance().pendingAsyncLoads() == 0; }, 5);
        }
    }
};

}  // namespace

TEST_F(Splash, ShowsTheNameAndTheOpeningAnimation) {
    SplashScene* s = runSplash();
    ASSERT_NE(s, nullptr);
    auto* title = ve::ui::findWidget(s, "judul_label");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(dynamic_cast<ve::ui::Text*>(title)->getString(), "Velmira");
    EXPECT_EQ(dynamic_cast<ve::ui::Text*>(title)->getFontName(), "Arial");
    ve::ui::Widget* root = ve::ui::findWidget(s, "LoadingScene");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getAnimator()->current(), "OpeningScene");
    EXPECT_EQ(s->texturesToLoad, std::vector<std::string>{"DavazuRiruve0.png"});
}

// In the dark look the page is dark and the emblem and wordmark are the pictures drawn for
// it; the light look keeps the light pictures.
TEST_F(Splash, TheDarkLookShowsThePicturesDrawnForTheDarkPage) {
    {
        testing_support::DarkLook dark;
        SplashScene* s = runSplash();
        ASSERT_NE(s, nullptr);
        for (const auto& [widget, picture] : SplashScene::pictures()) {
            auto* image = dynamic_cast<ve::ui::ImageView*>(ve::ui::findWidget(s, widget));
            ASSERT_NE(image, nullptr) << widget;
            EXPECT_EQ(image->getTextureName(), picture + "-dark.png");
        }
        auto* page = dynamic_cast<ve::ui::Panel*>(ve::ui::findWidget(s, "LoadingScene"));
        ASSERT_NE(page, nullptr);
        EXPECT_GT(Theme::contrast(page->getBackgroundColor(), ve::Color3B(255, 255, 255)), 10) << "a dark page";
    }
    SplashScene* s = runSplash();
    auto* emblem = dynamic_cast<ve::ui::ImageView*>(ve::ui::findWidget(s, "logo1"));
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(emblem->getTextureName(), "logo1.png");
}

TEST_F(Splash, StaysTwoAndAHalfSecondsThenOpensTheHomeScreen) {
    SplashScene* s = runSplash();
    ASSERT_TRUE(testing_support::pumpUntil([&] {
        frames(1);
        return s->texturesLoaded;
    }));
    ASSERT_LT(s->elapsed, 2.4f) << "the sheet loads well within the splash's time";
    while (s->elapsed + kFrame < SplashScene::kMinimumSeconds - 1e-4f) frames(1);
    EXPECT_EQ(home(), nullptr);
    EXPECT_NE(splash(), nullptr);
    frames(2);
    ASSERT_NE(home(), nullptr);
    EXPECT_NE(ve::SpriteFrameCache::instance().spriteFrameByName("subuh.png"), nullptr);
    EXPECT_EQ(ve::TextureCache::instance().textureForKey("logo1.png"), nullptr)
        << "the splash's own pictures leave the cache with it";
    EXPECT_EQ(ve::TextureCache::instance().textureForKey("muslimfont.png"), nullptr);
}

// On the desktop nobody has to wait: a key or a click hands over once the sheet has
// loaded (a slow load still keeps the splash).
TEST_F(Splash, AKeyOrAClickEndsTheWaitAtOnce) {
    for (int how : {0, 1}) {
        SCOPED_TRACE(how == 0 ? "a key" : "a click");
        ve::RefPtr<SplashScene> s(runSplash());  // kept to read its time after the hand-over
        ASSERT_TRUE(testing_support::pumpUntil([&] {
            frames(1);
            return s->texturesLoaded;
        }));
        s->texturesToLoad.push_back("logo1.png");  // one more picture on its way
        s->texturesLoaded = false;
        if (how == 0) key(ve::key::Enter);
        else tapAt({307, 512});
        frames(2);
        EXPECT_EQ(home(), nullptr) << "not before the pictures are there";
        s->loadTextures(nullptr);
        ASSERT_TRUE(testing_support::pumpUntil([&] {
            frames(1);
            return home() != nullptr;
        }));
        EXPECT_LT(s->elapsed, 2.0f);
        ve::Director::instance().reset();
    }
}

TEST_F(Splash, ASlowLoadKeepsTheSplashUntilItCompletes) {
    SplashScene* s = runSplash();
    ASSERT_TRUE(testing_support::pumpUntil([&] {
        frames(1);
        return s->texturesLoaded;
    }));
    // A second picture still to load, as on a slow device.
    s->texturesToLoad.push_back("logo1.png");
    s->texturesLoaded = false;
    seconds(4);
    EXPECT_EQ(home(), nullptr);
    s->loadTextures(nullptr);
    EXPECT_FALSE(s->texturesLoaded) << "one picture after another";
    runUntilHome();
    EXPECT_NE(home(), nullptr);
}

TEST_F(Splash, TheWidgetKeyIsConsumedOnce) {
    struct Case { int widget; bool fromWidget; int launchId; int surah, ayah; };
    const std::vector<Case> cases = {
        {-1, false, -1, 1, 1},
        {0, true, 0, 36, 12},
        {1, true, -1, 1, 1},
        {2, true, -1, 1, 1},
        {7, false, -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("selectedWidget " + std::to_string(c.widget));
        QuranVariable* reader = QuranVariable::getInstance();
        reader->openedFromWidget = !c.fromWidget;
        reader->launchWidgetId = -1;
        reader->currentSurah = reader->currentAyah = 1;
        store().setInteger("selectedWidget", c.widget);
        store().setInteger("lastsurah", 36);
        store().setInteger("lastayyah", 12);
        store().flush();
        ve::LogCapture log;
        runSplash();
        // The last-read widget (0) opens the Quran reader, every other start the home screen.
        auto readerScene = [] {
            ve::Scene* s = ve::Director::instance().getRunningScene();
            return s ? dynamic_cast<ReadQuranScene*>(s->getChildByTag(ReadQuranScene::kLayerTag)) : nullptr;
        };
        for (int i = 0; i < 600 && !home() && !readerScene(); ++i) {
            frames(1);
            if (splash() && splash()->elapsed > SplashScene::kMinimumSeconds && !splash()->texturesLoaded)
                testing_support::pumpUntil([&] { return ve::TextureCache::instance().pendingAsyncLoads() == 0; }, 5);
        }
        if (c.widget == 0) ASSERT_NE(readerScene(), nullptr) << "the last-read widget opens the reader";
        else ASSERT_NE(home(), nullptr) << "every start ends on a screen";
        EXPECT_TRUE(log.contains("SELECTED WIDGET : " + std::to_string(c.widget)));
        EXPECT_EQ(reader->openedFromWidget, c.fromWidget);
        EXPECT_EQ(reader->launchWidgetId, c.launchId);
        EXPECT_EQ(reader->currentSurah, c.surah);
        EXPECT_EQ(reader->currentAyah, c.ayah);
        ve::UserDefault onDisk(ve::UserDefault::instance().path());
        EXPECT_EQ(onDisk.getInteger("selectedWidget", 99), -1) << "reset and flushed";
        ve::Director::instance().reset();
        ve::Director::instance().setDesignResolutionSize(614, 1024);
    }
    // After a start from the reading widget, the next start is an ordinary one.
    store().setInteger("selectedWidget", 0);
    runSplash();
    runUntilHome();
    ve::Director::instance().reset();
    ve::Director::instance().setDesignResolutionSize(614, 1024);
    runSplash();
    runUntilHome();
    EXPECT_FALSE(QuranVariable::getInstance()->openedFromWidget);
}

TEST_F(Splash, GoingHomeBuildsAFreshHomeScreenFromTheStore) {
    start("2026-03-05T10:00:00");
    EXPECT_EQ(textOf("labelLocation"), "Jakarta");
    store().setString("location_name", "Surabaya");
    store().setInteger("language", 1);
    SceneController::getInstance()->showDavazuRiruveScene();
    frames(1);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(textOf("labelLocation"), "Surabaya");
    EXPECT_EQ(textOf("jadwalTitle"), "Prayer");
}
