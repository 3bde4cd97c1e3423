// A process that downloads one surah's recitation and nothing else, for the test that
// kills it at random moments: download_child <work folder> <recitation base> <surah>.
// Prints "started" once the job runs; ends 0 when the job finished, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "host/desktop_host.h"
#include "quran/Downloader.h"

namespace {

class Outcome : public DownloaderDelegate {
public:
    void downloadFinish(int) override { finished = true; }
    void downloadError(std::string) override { failed = true; }
    bool finished = false, failed = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: download_child <work folder> <recitation base> <surah>\n");
        return 2;
    }
    ve::setLogSink([](const std::string&) {});  // a quiet child: the test reads only its files
    const std::string work = argv[1];
    auto& files = ve::FileUtils::instance();
    files.setWritablePath(work + "/data/");
    files.setExternalPath(work + "/external/");
    files.createDirectories(work + "/data");
    files.createDirectories(work + "/external");
    ve::UserDefault::resetInstance();
    ve::Config::instance().set("download.recitation_base", argv[2]);
    host::DesktopHost host;
    host.install();

    Outcome outcome;
    Downloader* d = Downloader::getInstance();
    d->delegate = &outcome;
    if (d->startDownloadReciter(0, std::atoi(argv[3]))) {
        std::printf("started\n");
        std::fflush(stdout);
    }
    while (d->isBusy()) {
        ve::main_thread::runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return outcome.finished ? 0 : 1;
}
