#pragma once
// The collection screens on a headless director: the real resources and layouts, a
// fresh store and settings, the recording host answering the file actions from this
// test's external folder, and the recitation server on a loopback server.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "collections/KD_DoaDetail2.h"
#include "collections/KD_Downloader.h"
#include "collections/KD_GlobalVariables.h"
#include "collections/KD_SceneMenu.h"
#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "core/Toast.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/audio_engine.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "host/recording_host.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Bridge.h"
#include "support/loopback_server.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "support/stage_fixture.h"

namespace screens_test {

// A small MP3: an MPEG-1 layer III frame header (128 kbit/s, 44.1 kHz) repeated, each
// frame 417 bytes long, enough frames for the duration reader.
inline std::string mp3Body(int frames = 40) {
    std::string frame(417, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    frame[3] = static_cast<char>(0x64);
    std::string body;
    for (int i = 0; i < frames; ++i) body += frame;
    return body;
}

class ScreensTest : public testing_support::StageTest {
public:
    void SetUp() override {
        StageTest::SetUp();
        namespace fs = std::filesystem;
        previousPaths_ = ve::FileUtils::instance().searchPaths();
        const std::string source = ve::withTrailingSlash(VELMIRA_SOURCE_RESOURCES);
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, source, source + "layouts/"});
        sandbox_ = std::make_unique<testing_support::SettingsSandbox>();
        ve::Director::instance().setAnimationInterval(1.0 / 60);
        ve::AudioEngine::getInstance().useNullBackend();  // recitations play for their length, silently
        ASSERT_TRUE(ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist"));
        ORV_Bridge::getInstance();
        externalDir = sandbox_->dir().path() + "external";
        fs::create_directories(externalDir);
        host_ = std::make_unique<host::RecordingHost>();
        host_->answerWith("callNativeFunction", [this](const host::RecordingHost::Call& call) { return fileAction(call); });
        AppSettings::define();
        ve::UserDefault::instance().setBool("firstRun", false);
        GlobalVariables::getInstance()->loadSetting();
        useLanguage(0);
        ve::Config::instance().set("download.collection_base", server.url("/"));
    }

    void TearDown() override {
        StageTest::TearDown();
        KD_Downloader::getInstance()->delegate = nullptr;
        ve::Config::instance().clear("download.collection_base");
        ve::Config::instance().clear("http.timeout");
        host_.reset();
        sandbox_.reset();
        ve::FileUtils::instance().setSearchPaths(previousPaths_);
    }

    void useLanguage(int language) {
        GlobalVariables::getInstance()->language = language;
        KD_GlobalVariables::loadStringData();
    }

    // The file actions of the host bridge, answered from the test's folder.
    ve::HostValue fileAction(const host::RecordingHost::Call& call) {
        if (call.args.empty()) return std::string();
        const auto* text = std::get_if<std::string>(&call.args[0]);
        if (!text) return std::string();
        rapidjson::Document doc;
        doc.Parse(text->c_str());
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("action")) return std::string();
        const std::string action = doc["action"].GetString();
        namespace fs = std::filesystem;
        if (action == "get_writable_external_path") return externalDir;
        if (action == "is_file_exist") return std::string(fs::exists(doc["file"].GetString()) ? "true" : "false");
        if (action == "create_directory_in_path") {
            std::error_code ec;
            fs::create_directories(externalDir + "/" + doc["dir"].GetString(), ec);
        }
        return std::string();
    }

    // The menu of a collection (0 prayers, 1 hadith, 2 names) on the stage.
    KD_SceneMenu* openMenu(int kind) {
        GlobalVariables::getInstance()->contentKind = kind;
        ve::Director::instance().replaceScene(KD_SceneMenu::scene());
        frames(2);
        return menu();
    }
    KD_SceneMenu* menu() {
        ve::Scene* s = stage();
        return s ? dynamic_cast<KD_SceneMenu*>(s->getChildByTag(KD_SceneMenu::kLayerTag)) : nullptr;
    }
    KD_DoaDetail2* detail() {
        ve::Scene* s = stage();
        return s ? dynamic_cast<KD_DoaDetail2*>(s->getChildByTag(KD_DoaDetail2::kLayerTag)) : nullptr;
    }
    // The detail pages of row `index`, opened from the menu.
    KD_DoaDetail2* openDetail(int kind, int index) {
        KD_SceneMenu* m = openMenu(kind);
        if (!m) return nullptr;
        ve::ui::Widget* row = m->row(index);
        if (!row) return nullptr;
        m->itemClickedEventListener(row, ve::ui::TouchEventType::Ended);
        frames(2);
        return detail();
    }

    // A tap on the middle of the widget, as a finger would.
    void press(ve::ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        const ve::Size s = w->getContentSize();
        tap(w->convertToWorldSpace(ve::Vec2(s.width / 2, s.height / 2)));
    }
    ve::ui::Widget* detailWidget(const std::string& name) { return detail() ? detail()->widget(name) : nullptr; }

    std::string recitation(const std::string& file) const { return externalDir + "/ORV_RizAvedoz/" + file; }
    void placeRecitation(const std::string& file) {
        std::filesystem::create_directories(externalDir + "/ORV_RizAvedoz");
        std::ofstream(recitation(file), std::ios::binary) << mp3Body();
    }
    // Waits (pumping the frames) until no request is out.
    bool settle() {
        return testing_support::pumpUntil([this] {
            frames(1);
            return KD_Downloader::getInstance()->requestsInFlight() == 0;
        });
    }
    // The text of the toast on the stage, "" when none shows.
    std::string toastText() {
        std::string text;
        bool found = false;
        stage()->forEachInTree([&](ve::Node* n) {
            auto* t = dynamic_cast<Toast*>(n);
            if (t && !found && t->label) text = t->label->getString();
            found = found || t;
        });
        return text;
    }

    testing_support::LoopbackServer server;
    std::string externalDir;

protected:
    std::unique_ptr<host::RecordingHost> host_;

private:
    std::unique_ptr<testing_support::SettingsSandbox> sandbox_;
    std::vector<std::string> previousPaths_;
};

}  // namespace screens_test
