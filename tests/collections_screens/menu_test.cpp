// The collection menus: rows, captions, header and logo; the play and download buttons,
// the download's animation and the question before a second one; the faults of the
// recitation server with nothing partial left; no server configured.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/image_view.h"
#include "home/MainScene.h"
#include "screens_fixture.h"

using namespace screens_test;
namespace fs = std::filesystem;

namespace {

ve::ui::Widget* child(ve::ui::Widget* row, const char* name) { return row ? row->findWidget(name) : nullptr; }
std::string textOf(ve::ui::Widget* w) {
    auto* t = dynamic_cast<ve::ui::Text*>(w);
    return t ? t->getString() : "";
}
bool shows(ve::ui::Widget* w) { return w && w->isVisible() && w->isEnabled() && w->getOpacity() == 255; }
// The files beside `target` whose names begin with its name (a temporary copy left behind).
std::vector<std::string> leftBeside(const std::string& target) {
    std::vector<std::string> left;
    const fs::path t(target);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(t.parent_path(), ec)) {
        const std::string name = e.path().filename().string();
        if (name != t.filename().string() && name.rfind(t.filename().string(), 0) == 0) left.push_back(name);
    }
    return left;
}

}  // namespace

TEST_F(ScreensTest, MenusShowTheirRowsHeaderAndLogoInTheReadingLanguage) {
    struct Case { int kind, language; size_t rows; const char* header; const char* logo; const char* first; };
    const Case cases[] = {
        {0, 0, 35, "Doa Harian", "logoDoa.png", "Sebelum Tidur"},
        {0, 1, 35, "Daily Prayers", "logoDoa.png", "Before sleeping"},
        {1, 0, 42, "Hadis Arbain", "logoHadith.png", "Amal tergantung niatnya"},
        {1, 1, 42, "Forty Hadith", "logoHadith.png", "Actions are by intentions"},
        {2, 0, 100, "Asmaul Husna", "logoAsma.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " language " << c.language);
        useLanguage(c.language);
        KD_SceneMenu* m = openMenu(c.kind);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->rows->count(), c.rows);
        EXPECT_EQ(textOf(m->layout->findWidget("txtHeader")), c.header);
        EXPECT_EQ(dynamic_cast<ve::ui::ImageView*>(m->layout->findWidget("Image_17"))->getTextureName(), c.logo);
        EXPECT_EQ(textOf(child(m->row(0), "number")), "1");
        EXPECT_EQ(textOf(child(m->row(34), "number")), "35");
        if (*c.first) {
            EXPECT_EQ(textOf(child(m->row(0), "name")), c.first);
        }
        // Menu order is not id order: the first prayer row is the sleeping prayer, id 28.
        if (c.kind == 0) {
            EXPECT_EQ(m->menuList->at(0)->id, 28);
        }
        EXPECT_EQ(KD_GlobalVariables::getInstance()->currentList.get(), m->menuList.get());
        // Rows alternate their colours.
        EXPECT_EQ(child(m->row(0), "PanelLeft")->getColor(), ve::Color3B(123, 187, 120));
        EXPECT_EQ(child(m->row(1), "PanelRight")->getColor(), ve::Color3B(255, 255, 255));
        const bool names = c.kind == 2;
        // Names have no recitation: neither play nor download; the others can be downloaded.
        EXPECT_EQ(shows(child(m->row(0), "btnDownload")), !names);
        EXPECT_FALSE(shows(child(m->row(0), "btnSound")));
    }
}

TEST_F(ScreensTest, ADownloadFromTheMenuWritesTheFileAndShowsThePlayButton) {
    server.route("/rizavedoz/doa-banguntidur.mp3", testing_support::Route(200, mp3Body()));
    KD_SceneMenu* m = openMenu(0);
    ASSERT_NE(m, nullptr);
    ve::ui::Widget* download = child(m->row(1), "btnDownload");  // row 1 is id 0
    press(download);
    EXPECT_TRUE(m->downloading);
    EXPECT_EQ(download->getOpacity(), 0);
    EXPECT_EQ(m->downloadingAnimation->getParent(), download);
    EXPECT_TRUE(m->downloadingAnimation->isPlaying());
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/rizavedoz/doa-banguntidur.mp3"});
    EXPECT_TRUE(fs::exists(recitation("doa-banguntidur.mp3")));
    EXPECT_TRUE(leftBeside(recitation("doa-banguntidur.mp3")).empty());
    EXPECT_FALSE(m->downloading);
    EXPECT_EQ(m->downloadingAnimation->getParent(), nullptr);
    EXPECT_TRUE(shows(child(m->row(1), "btnSound")));
    EXPECT_FALSE(shows(download));
    EXPECT_TRUE(m->menuList->at(1)->audioPresent);
    EXPECT_EQ(child(m->row(1), "btnSound")->getPosition(), ve::Vec2(500, 32));
    // The play button plays it in the menu.
    press(child(m->row(1), "btnSound"));
    EXPECT_EQ(m->playingPath, recitation("doa-banguntidur.mp3"));
    EXPECT_EQ(KD_GlobalVariables::getInstance()->selectedId, 0);
}

TEST_F(ScreensTest, ASecondDownloadAsksAndYesMovesTheDownloadWhileTheFirstIsStillWritten) {
    server.route("/rizavedoz/doa-banguntidur.mp3", testing_support::Route(200, mp3Body()).stallBeforeAnswer(0.5));
    KD_SceneMenu* m = openMenu(0);
    ASSERT_NE(m, nullptr);
    const std::string second = m->menuList->at(2)->audioFile;
    server.route("/rizavedoz/" + second, testing_support::Route(200, mp3Body()));
    press(child(m->row(1), "btnDownload"));
    ASSERT_TRUE(m->downloading);
    press(child(m->row(2), "btnDownload"));
    ASSERT_TRUE(DialogUtils::getInstance()->dialogShowing);
    EXPECT_EQ(KD_GlobalVariables::getInstance()->downloadIndex, 1);  // nothing moved yet
    m->dialogClosed(KD_SceneMenu::kCancelDialog, 1);
    EXPECT_EQ(KD_GlobalVariables::getInstance()->downloadIndex, 2);
    EXPECT_TRUE(m->downloading);
    EXPECT_EQ(m->downloadingAnimation->getParent(), child(m->row(2), "btnDownload"));
    // The cancelled row shows its download button again, fully drawn.
    EXPECT_TRUE(shows(child(m->row(1), "btnDownload")));
    EXPECT_EQ(KD_Downloader::getInstance()->requestsInFlight(), 2);
    ASSERT_TRUE(settle());
    // Cancelling does not withdraw: both answers are written, each under its own name.
    EXPECT_TRUE(fs::exists(recitation("doa-banguntidur.mp3")));
    EXPECT_TRUE(fs::exists(recitation(second)));
    frames(1);
    m->refreshDownloadStatus();
    EXPECT_TRUE(shows(child(m->row(1), "btnSound")));
    EXPECT_TRUE(shows(child(m->row(2), "btnSound")));
}

TEST_F(ScreensTest, AnswerNoMeansTheFirstDownloadGoesOn) {
    server.route("/rizavedoz/doa-banguntidur.mp3", testing_support::Route(200, mp3Body()).stallBeforeAnswer(0.3));
    KD_SceneMenu* m = openMenu(0);
    press(child(m->row(1), "btnDownload"));
    press(child(m->row(2), "btnDownload"));
    m->dialogClosed(KD_SceneMenu::kCancelDialog, 2);
    EXPECT_EQ(KD_GlobalVariables::getInstance()->downloadIndex, 1);
    EXPECT_EQ(KD_Downloader::getInstance()->requestsInFlight(), 1);
    ASSERT_TRUE(settle());
}

TEST_F(ScreensTest, ServerFaultsLeaveNoFileAndTheDownloadButtonBack) {
    ve::Config::instance().set("http.timeout", "1");
    struct Case { const char* what; testing_support::Route route; };
    const Case cases[] = {
        {"cut body", testing_support::Route(200, mp3Body()).cut()},
        {"cut body without a length (inside a frame)", testing_support::Route(200, mp3Body(41)).withoutLength().cut()},
        {"error status", testing_support::Route(500, mp3Body())},
        {"web page with 200", testing_support::Route(200, "<!DOCTYPE html><html><body>Not found</body></html>")},
        {"stall inside the body", testing_support::Route(200, mp3Body()).stallInsideBody(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.route("/rizavedoz/doa-banguntidur.mp3", c.route);
        KD_SceneMenu* m = openMenu(0);
        press(child(m->row(1), "btnDownload"));
        ASSERT_TRUE(settle());
        frames(1);
        EXPECT_FALSE(m->downloading);
        EXPECT_FALSE(fs::exists(recitation("doa-banguntidur.mp3")));
        EXPECT_TRUE(leftBeside(recitation("doa-banguntidur.mp3")).empty());
        EXPECT_TRUE(shows(child(m->row(1), "btnDownload")));
        EXPECT_FALSE(shows(child(m->row(1), "btnSound")));
        EXPECT_EQ(m->downloadingAnimation->getParent(), nullptr);
    }
}

TEST_F(ScreensTest, ATargetThatCannotBeCreatedIsAFailedDownload) {
    server.route("/rizavedoz/doa-banguntidur.mp3", testing_support::Route(200, mp3Body()).stallBeforeAnswer(0.2));
    KD_SceneMenu* m = openMenu(0);
    press(child(m->row(1), "btnDownload"));
    ASSERT_TRUE(m->downloading);
    fs::create_directories(externalDir + "/ORV_RizAvedoz/doa-banguntidur.mp3/inside");  // a folder in the way
    ASSERT_TRUE(settle());
    EXPECT_FALSE(m->downloading);
    EXPECT_TRUE(fs::is_directory(recitation("doa-banguntidur.mp3")));
    EXPECT_TRUE(leftBeside(recitation("doa-banguntidur.mp3")).empty());
    EXPECT_TRUE(shows(child(m->row(1), "btnDownload")));
}

TEST_F(ScreensTest, WithoutARecitationServerADownloadSaysWhichSettingToSet) {
    ve::Config::instance().set("download.collection_base", "");
    // The toast names the settings file the program reads: here under XDG_CONFIG_HOME.
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string keepXdg = oldXdg ? oldXdg : "";
    const char* oldConfig = std::getenv("VELMIRA_CONFIG");
    const std::string keepConfig = oldConfig ? oldConfig : "";
    unsetenv("VELMIRA_CONFIG");
    setenv("XDG_CONFIG_HOME", "/tmp/elsewhere config", 1);
    const std::string named = KD_Downloader::noServerText("download.collection_base");
    if (ve::Config::instance().loadedFile().empty())
        EXPECT_NE(named.find("/tmp/elsewhere config/velmira/velmira.conf."), std::string::npos) << named;
    else
        EXPECT_NE(named.find(ve::Config::instance().loadedFile()), std::string::npos) << named;
    EXPECT_EQ(named.find("~/.config"), std::string::npos) << named;
    if (oldXdg) setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    if (oldConfig) setenv("VELMIRA_CONFIG", keepConfig.c_str(), 1);
    for (int language : {0, 1}) {
        useLanguage(language);
        KD_SceneMenu* m = openMenu(1);
        press(child(m->row(0), "btnDownload"));
        EXPECT_FALSE(m->downloading);
        EXPECT_EQ(m->downloadingAnimation->getParent(), nullptr);
        EXPECT_TRUE(shows(child(m->row(0), "btnDownload")));
        const std::string toast = toastText();
        EXPECT_NE(toast.find("download.collection_base"), std::string::npos) << toast;
        EXPECT_NE(toast.find(language == 0 ? "Server bacaan" : "No recitation server"), std::string::npos) << toast;
        EXPECT_EQ(KD_Downloader::getInstance()->requestsInFlight(), 0);
    }
    // The detail's download button says the same.
    KD_DoaDetail2* d = openDetail(1, 0);
    ASSERT_NE(d, nullptr);
    press(d->widget("buttonDownload"));
    EXPECT_FALSE(d->downloading);
    EXPECT_NE(toastText().find("download.collection_base"), std::string::npos);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ScreensTest, WithNobodyRegisteredAFinishedDownloadIsStillWritten) {
    server.route("/hadith/hadis3.mp3", testing_support::Route(200, mp3Body()));
    openMenu(1);
    ve::Director::instance().replaceScene(ve::Scene::create());
    frames(2);
    EXPECT_EQ(KD_Downloader::getInstance()->delegate, nullptr);
    ASSERT_TRUE(KD_Downloader::getInstance()->downloadingReciter(2));
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/hadith/hadis3.mp3"});
    EXPECT_TRUE(fs::exists(recitation("hadis3.mp3")));
}

TEST_F(ScreensTest, BackGoesHome) {
    KD_SceneMenu* m = openMenu(0);
    m->keyBackClicked();
    frames(2);
    EXPECT_EQ(menu(), nullptr);
    EXPECT_EQ(stage()->getTag(), MainScene::kSceneTag);
}
