#pragma once
// The Quran reader on a headless director: the real resources and layouts, a fresh
// store and external folder in a temporary directory, the recording host (its file
// actions answered from the real folder by the desktop host's handler), the null audio
// backend with its real durations, and a record of every recitation file played.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/DialogListView.h"
#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "core/Toast.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/audio/null_backend.h"
#include "engine/services/audio_engine.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/touch_group.h"
#include "engine/ui/widget.h"
#include "host/desktop_host.h"
#include "host/recording_host.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Bridge.h"
#include "quran/AyatAndTranslationView.h"
#include "quran/Downloader.h"
#include "quran/MenuListItem.h"
#include "quran/MenuQuranDelegate.h"
#include "quran/QuranVariable.h"
#include "quran/ReadQuranScene.h"
#include "support/pump.h"
#include "support/recitation_tree.h"
#include "support/settings_sandbox.h"
#include "support/screen_probes.h"

namespace reader_test {

constexpr float kFrame = 1.0f / 60;

// The null backend that also writes down the file of every start of the music (a play
// or a queued file following), and the simulated instant of each start and end.
class RecordingAudio : public ve::audio::NullBackend {
public:
    explicit RecordingAudio(std::vector<std::string>* played, std::vector<std::pair<double, double>>* spans = nullptr)
        : played_(played), spans_(spans) {}
    void update(double dt) override {
        now_ += dt;
        NullBackend::update(dt);
    }

protected:
    void musicStarted(const std::string& path) override {
        played_->push_back(std::filesystem::path(path).filename().string());
        // A queued file starts inside the frame, at the instant the one before ended.
        if (spans_) spans_->push_back({now_ - musicPosition(), now_ - musicPosition() + musicDuration()});
    }

private:
    std::vector<std::string>* played_;
    std::vector<std::pair<double, double>>* spans_;
    double now_ = 0;
};

class ReaderTest : public ::testing::Test {
public:
    static std::string fileName(int surah, int ayah) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d%03d.mp3", surah, ayah);
        return name;
    }
    // The recitation files of the ayahs, in order.
    static std::vector<std::string> files(std::initializer_list<std::pair<int, int>> ayahs) {
        std::vector<std::string> out;
        for (auto [s, a] : ayahs) out.push_back(fileName(s, a));
        return out;
    }

protected:
    void SetUp() override {
        previousPaths_ = ve::FileUtils::instance().searchPaths();
        const std::string source = ve::withTrailingSlash(VELMIRA_SOURCE_RESOURCES);
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, source, source + "layouts/"});
        sandbox_ = std::make_unique<testing_support::SettingsSandbox>();
        external_ = sandbox_->dir().path() + "external/";
        std::filesystem::create_directories(external_);
        previousExternal_ = ve::FileUtils::instance().externalPath();
        ve::FileUtils::instance().setExternalPath(external_);
        ve::Director& d = ve::Director::instance();
        d.reset();
        d.setDesignResolutionSize(614, 1024);
        d.setFrameSize(614, 1024);
        d.setAnimationInterval(1.0 / 60);
        ORV_Bridge::getInstance();
        host_ = std::make_unique<host::RecordingHost>();
        // File questions are answered from the real folders; nothing else leaves the test.
        host_->answerWith("callNativeFunction", [this](const host::RecordingHost::Call& c) -> ve::HostValue {
            const std::string* message = c.args.empty() ? nullptr : std::get_if<std::string>(&c.args[0]);
            if (!message) return std::string();
            for (const char* action : {"is_file_exist", "get_writable_external_path", "create_directory_in_path",
                                       "create_directory_in_parent", "get_file_count", "read_file"})
                if (message->find(std::string("\"") + action + "\"") != std::string::npos)
                    return files_.handleAction(*message);
            return std::string();
        });
        for (const char* method : {"getWritablePathNewJNI", "isFileExistJNI", "createDirectoryJNI", "getFileCountInFolderJNI"})
            host_->answerWith(method, [this](const host::RecordingHost::Call& c) -> ve::HostValue {
                return files_.callStaticMethod(c.className, c.method, c.signature, c.args).value_or(ve::HostValue());
            });
        AppSettings::define();
        ve::AudioEngine::getInstance().useBackend(std::make_unique<RecordingAudio>(&played, &spans));
        store().setBool("firstRun", false);
        store().setInteger("language", 1);  // English, unless a test says otherwise
        QuranVariable::getInstance()->loadAllSetting();
        GlobalVariables::getInstance()->loadSetting();
        QuranVariable::getInstance()->downloadInProgress = false;
        Downloader::getInstance()->delegate = nullptr;
    }

    void TearDown() override {
        ve::Director& d = ve::Director::instance();
        d.reset();
        Downloader* dl = Downloader::getInstance();
        if (dl->isBusy()) dl->cancelDownload();
        dl->delegate = nullptr;
        testing_support::pumpUntil([] { return ve::HttpClient::getInstance().pendingCount() == 0; });
        ve::AudioEngine::getInstance().stopBackgroundMusic();
        ve::AudioEngine::getInstance().useNullBackend();
        ve::Config::instance().clear("download.recitation_base");
        ve::Config::instance().clear("download.translation_base");
        ve::Config::instance().clear("share.ayah_page");
        host_.reset();
        ve::FileUtils::instance().setExternalPath(previousExternal_);
        sandbox_.reset();
        ve::FileUtils::instance().setSearchPaths(previousPaths_);
        QuranVariable* qv = QuranVariable::getInstance();
        qv->openedFromWidget = false;
        qv->launchWidgetId = -1;
        qv->downloadInProgress = false;
        pool_.drain();
    }

    ve::UserDefault& store() { return ve::UserDefault::instance(); }
    host::RecordingHost& host() { return *host_; }
    QuranVariable* qv() { return QuranVariable::getInstance(); }
    const std::string& external() const { return external_; }

    // The reader on its menu, the entry animation done.
    ReadQuranScene* start() {
        ve::Director& d = ve::Director::instance();
        if (d.getRunningScene()) d.replaceScene(ReadQuranScene::scene());
        else d.runWithScene(ReadQuranScene::scene());
        frames(1);
        settle();
        return reader();
    }
    ReadQuranScene* reader() const {
        ve::Scene* s = ve::Director::instance().getRunningScene();
        return s ? dynamic_cast<ReadQuranScene*>(s->getChildByTag(ReadQuranScene::kLayerTag)) : nullptr;
    }
    // Opens a surah from the menu's state (as a tap on its name does) and waits for its list.
    void open(int surah, int ayah = 1) {
        qv()->currentSurah = surah;
        qv()->currentAyah = ayah;
        reader()->openReader();
        waitForList();
    }
    // Until the generation has run and the panel has settled.
    void waitForList() {
        seconds(0.5);
        waitFor([&] { return !reader()->overlay->isVisible() && !reader()->animating && !reader()->ayahs.empty(); });
        frames(2);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) ve::Director::instance().mainLoop(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void settle() { seconds(0.6); }
    // Frames until the condition holds, at most `limitSeconds` of frames and of wall-clock
    // time (downloads run on the HTTP client's thread in real time).
    void waitFor(const std::function<bool()>& done, double limitSeconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        for (long i = 0; !done(); ++i) {
            if (i > limitSeconds * 60 && std::chrono::steady_clock::now() > deadline) break;
            frames(1);
        }
        ASSERT_TRUE(done());
    }

    ve::ui::Widget* widget(const std::string& name) const { return reader() ? reader()->widget(name) : nullptr; }
    std::string textOf(const std::string& name) const { return testing_support::textOf(widget(name), name); }
    void touch(ve::TouchPhase phase, std::vector<std::pair<int, ve::Point>> at) {
        ve::Director& d = ve::Director::instance();
        std::vector<std::pair<int, ve::Vec2>> view;
        for (auto& [id, p] : at) view.push_back({id, d.convertToUI(p)});
        d.queueTouches(phase, view);
        frames(1);
    }
    void tapAt(ve::Point at) {
        touch(ve::TouchPhase::Began, {{0, at}});
        touch(ve::TouchPhase::Ended, {{0, at}});
    }
    // A tap on the centre of a widget of the layout (it must be on screen).
    void tap(const std::string& name) {
        ve::ui::Widget* w = widget(name);
        ASSERT_NE(w, nullptr) << name;
        ASSERT_TRUE(w->isShownInTree()) << name;
        const ve::Size s = w->getContentSize();
        tapAt(w->convertToWorldSpace(ve::Point(s.width / 2, s.height / 2)));
    }
    void key(int code, bool ctrl = false) {
        ve::KeyEvent e;
        e.code = code;
        e.ctrl = ctrl;
        ve::Director::instance().queueKey(e);
        frames(1);
    }
    void back() {
        ve::Director::instance().queueBack();
        frames(1);
    }
    std::vector<std::string> toasts() const { return testing_support::toastsOn(reader()); }
    // Taps the translation choice and waits for the source's answer and the list.
    void openTranslationChoice() {
        tap("btnPilihTerjemah");
        waitFor([&] { return listDialog() != nullptr; }, 10);
        settle();
    }
    DialogListView* listDialog() const { return testing_support::openListDialog(); }
    void choose(int index) {
        DialogListView* l = listDialog();
        ASSERT_NE(l, nullptr);
        l->selectedIndex = index;
        l->endSelected();
        settle();
    }
    // The reading rows in view, top first.
    std::vector<AyatAndTranslationView*> rows() const {
        std::vector<AyatAndTranslationView*> out;
        for (ORV_ListViewItem* i : *reader()->readingList->items)
            if (auto* v = dynamic_cast<AyatAndTranslationView*>(i)) out.push_back(v);
        return out;
    }
    // The reading row at the top of the view.
    AyatAndTranslationView* topRow() const {
        return dynamic_cast<AyatAndTranslationView*>(reader()->readingList->firstVisibleItem());
    }
    // Copies the recitation tree's surah (and the bismillah) into the external folder.
    void installRecitation(int surah) {
        const std::string folder = std::string("Qirvano/reciter/") + testing_support::kTreeReciterFolder + "/";
        std::filesystem::create_directories(external_ + folder);
        const int count = qv()->getSurah(surah)->ayahCount;
        for (int a = 1; a <= count; ++a) copyRecitation(folder, surah, a);
        copyRecitation(folder, 1, 1);
    }
    std::vector<std::string> played;
    std::vector<std::pair<double, double>> spans;  // simulated start and end of each file played

private:
    void copyRecitation(const std::string& folder, int surah, int ayah) {
        const std::string from = std::string(VELMIRA_RECITATION_TREE) + "/" + testing_support::kTreeReciterFolder + "/" +
                                 fileName(surah, ayah);
        std::filesystem::copy_file(from, external_ + folder + fileName(surah, ayah),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::vector<std::string> previousPaths_;
    std::string previousExternal_;
    std::string external_;
    std::unique_ptr<testing_support::SettingsSandbox> sandbox_;
    std::unique_ptr<host::RecordingHost> host_;
    host::DesktopHost files_;
    ve::AutoreleasePool pool_;
};

}  // namespace reader_test
