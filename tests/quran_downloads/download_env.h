#pragma once
// One test's download world: its own store and external folder with the desktop host
// answering the bridge, the loopback server serving the build-time recitation tree under
// /data/ (the layout of a recitation server), and a delegate that writes down every
// report in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "engine/services/user_default.h"
#include "host/desktop_host.h"
#include "quran/Downloader.h"
#include "quran/QuranVariable.h"
#include "support/loopback_server.h"
#include "support/pump.h"
#include "support/recitation_tree.h"
#include "support/temp_dir.h"

// Every report as a line: "start", "status <text>", "error <text>", "cancel", "finish <kind>".
class ReportLog : public DownloaderDelegate {
public:
    void downloadStart() override { lines.push_back("start"); }
    void downloadStatusChange(std::string text) override {
        lines.push_back("status " + text);
        if (onStatus) onStatus(static_cast<int>(statusCount()));
    }
    void downloadError(std::string text) override { lines.push_back("error " + text); }
    void downloadCanceled() override { lines.push_back("cancel"); }
    void downloadFinish(int kind) override { lines.push_back("finish " + std::to_string(kind)); }

    std::size_t statusCount() const {
        std::size_t n = 0;
        for (auto& l : lines) n += l.rfind("status ", 0) == 0;
        return n;
    }
    // The last report, or "" when there is none.
    std::string last() const { return lines.empty() ? std::string() : lines.back(); }

    std::vector<std::string> lines;
    std::function<void(int statusNumber)> onStatus;  // runs inside each status report
};

class DownloadEnv : public ::testing::Test {
protected:
    static constexpr const char* kFolder = testing_support::kTreeReciterFolder;

    void SetUp() override {
        auto& files = ve::FileUtils::instance();
        files.setWritablePath(dir.path() + "data/");
        files.setExternalPath(dir.path() + "external/");
        std::filesystem::create_directories(dir.path() + "external");
        ve::UserDefault::resetInstance();
        host.install();
        // The reports in English, with the English surah names.
        savedPaths_ = files.searchPaths();
        files.setSearchPaths({ve::withTrailingSlash(VELMIRA_GENERATED_RESOURCES),
                              ve::withTrailingSlash(VELMIRA_SOURCE_RESOURCES)});
        savedLanguage_ = GlobalVariables::getInstance()->language;
        GlobalVariables::getInstance()->language = 1;
        QuranVariable::getInstance()->loadAllSetting();
        server.serveFolder("/data/", VELMIRA_RECITATION_TREE);
        server.serveFolder("/files/", dir.path() + "server-translations");
        ve::Config::instance().set("download.recitation_base", server.url("/data/"));
        ve::Config::instance().set("download.translation_base", server.url("/files/"));
        d->delegate = &log;
    }
    void TearDown() override {
        d->delegate = nullptr;
        if (d->isBusy()) d->cancelDownload();
        testing_support::pumpUntil([] { return ve::HttpClient::getInstance().pendingCount() == 0; });
        ve::Config::instance().clear("download.recitation_base");
        ve::Config::instance().clear("download.translation_base");
        ve::HttpClient::getInstance().setTimeoutForRead(60);
        ve::UserDefault::resetInstance();
        GlobalVariables::getInstance()->language = savedLanguage_;
        GlobalVariables::getInstance()->refreshLanguage();
        ve::FileUtils::instance().setSearchPaths(savedPaths_);
    }
    std::vector<std::string> savedPaths_;
    int savedLanguage_ = 0;

    // Runs the main thread's work until the job has ended (a finish, error or cancel).
    bool waitForEnd() {
        bool ended = testing_support::pumpUntil([&] { return !d->isBusy(); });
        testing_support::pumpUntil([] { return ve::HttpClient::getInstance().pendingCount() == 0; });
        return ended;
    }

    std::string external(const std::string& name) const { return dir.path() + "external/" + name; }
    std::string recitationPath(int surah, int ayah) const {
        char name[32];
        std::snprintf(name, sizeof name, "%03d%03d.mp3", surah, ayah);
        return external(std::string("Qirvano/reciter/") + kFolder + "/" + name);
    }
    static std::string treeFile(int surah, int ayah) {
        char name[32];
        std::snprintf(name, sizeof name, "%03d%03d.mp3", surah, ayah);
        return std::string("/data/") + kFolder + "/" + name;
    }
    static std::string readAll(const std::string& path) {
        return ve::FileUtils::instance().getString(path).value_or("(absent)");
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }
    // Files of a folder that are not complete downloads (temporary files left behind).
    static std::vector<std::string> strayFiles(const std::string& folder) {
        std::vector<std::string> out;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(folder, ec)) {
            std::string name = e.path().filename().string();
            if (name.size() != 10 || name.substr(6) != ".mp3") out.push_back(name);
        }
        return out;
    }
    // Request targets of the server that name files (in order).
    std::vector<std::string> fileRequests() const { return server.requests(); }

    // Writes the translation server tree (folder id - 1 of the server, surahs 1..114).
    void makeTranslationTree(int id, const std::string& root) {
        for (int s = 1; s <= 114; ++s) {
            char name[32];
            std::snprintf(name, sizeof name, "%03d.dat", s);
            std::string text;
            int n = QuranVariable::getInstance()->getSurah(s)->ayahCount;
            for (int a = 1; a <= n; ++a) text += "translation " + std::to_string(id) + " " + std::to_string(s) + ":" + std::to_string(a) + "\n";
            ASSERT_TRUE(ve::FileUtils::instance().writeFile(root + std::to_string(id - 1) + "/" + name, text));
        }
    }

    testing_support::TempDir dir;
    host::DesktopHost host;
    testing_support::LoopbackServer server;
    Downloader* d = Downloader::getInstance();
    ReportLog log;
};
