// Speed of a whole-surah recitation job: the 286 ayahs of surah 2, 20 KB each, from the
// loopback server (one kept-alive connection), checked and written into the external
// folder one after another, from the start to downloadFinish. Goal: at most 2 s of wall
// time on one core (run under `taskset -c 0`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "host/desktop_host.h"
#include "quran/Downloader.h"
#include "quran/QuranVariable.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "support/tiny_mp3.h"

namespace {

class Finished : public DownloaderDelegate {
public:
    void downloadFinish(int) override { ok = true; }
    void downloadError(std::string) override { failed = true; }
    bool ok = false, failed = false;
};

// framePaced: the main thread's work runs once per 1/60 s frame, as in the program's
// window; otherwise it runs as soon as it is there (the cost of the job itself).
void wholeSurah(benchmark::State& state, bool framePaced) {
    ve::setLogSink([](const std::string&) {});
    testing_support::TempDir dir;
    auto& files = ve::FileUtils::instance();
    files.setWritablePath(dir.path() + "data/");
    files.setExternalPath(dir.path() + "external/");
    std::filesystem::create_directories(dir.path() + "external");
    ve::UserDefault::resetInstance();
    host::DesktopHost host;
    host.install();
    testing_support::LoopbackServer server;
    server.setKeepAlive(true);
    const std::string folder = "Abdurrahmaan_As-Sudais_64kbps";
    for (int a = 1; a <= 286; ++a) {
        char name[32];
        std::snprintf(name, sizeof name, "002%03d.mp3", a);
        server.route("/data/" + folder + "/" + name, testing_support::Route(200, testing_support::tinyMp3OfSize(20 * 1024, a % 2)));
    }
    ve::Config::instance().set("download.recitation_base", server.url("/data/"));
    Downloader* d = Downloader::getInstance();
    Finished report;
    d->delegate = &report;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir.path() + "external/Qirvano");
        report = Finished();
        state.ResumeTiming();
        d->startDownloadReciter(0, 2);
        auto frame = std::chrono::steady_clock::now();
        while (d->isBusy()) {
            if (framePaced) {
                frame += std::chrono::microseconds(16667);
                std::this_thread::sleep_until(frame);
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            ve::main_thread::runPending();
        }
        if (!report.ok) state.SkipWithError("the job did not finish");
    }
    d->delegate = nullptr;
    state.counters["connections"] = server.connectionCount();
    state.counters["files"] = 286;
    ve::Config::instance().clear("download.recitation_base");
    ve::setLogSink(nullptr);
}

// The surah menu's question for every surah with the whole Quran on the device: 6236
// files looked for through the host.
void BM_CheckEverySurahPresent(benchmark::State& state) {
    ve::setLogSink([](const std::string&) {});
    testing_support::TempDir dir;
    auto& files = ve::FileUtils::instance();
    files.setWritablePath(dir.path() + "data/");
    files.setExternalPath(dir.path() + "external/");
    ve::UserDefault::resetInstance();
    host::DesktopHost host;
    host.install();
    Downloader* d = Downloader::getInstance();
    for (int s = 1; s <= 114; ++s)
        for (int a = 1, n = QuranVariable::getInstance()->getSurah(s)->ayahCount; a <= n; ++a)
            files.writeFile(d->getReciterFileName(0, s, a), "");
    for (auto _ : state) {
        int present = 0;
        for (int s = 1; s <= 114; ++s) present += d->checkReciterFileAvailable(0, s);
        if (present != 114) state.SkipWithError("files missing");
    }
    ve::setLogSink(nullptr);
}
BENCHMARK(BM_CheckEverySurahPresent)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WholeSurahAtFramePace(benchmark::State& state) { wholeSurah(state, true); }
void BM_WholeSurahUnpaced(benchmark::State& state) { wholeSurah(state, false); }
BENCHMARK(BM_WholeSurahAtFramePace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WholeSurahUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
