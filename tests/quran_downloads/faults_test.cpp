// Faults of the server and of the process: each ends the job with nothing partial
// counted present, and a later start completes the set.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "download_env.h"

extern char** environ;

namespace {

using Lines = std::vector<std::string>;
using testing_support::Route;
using testing_support::treeRecitation;

struct Fault {
    const char* name;
    Route route;
    const char* error;  // the key of the text the job ends with
};

std::vector<Fault> faults() {
    const std::string good = treeRecitation(108, 2);
    return {
        {"a body cut short of its announced length", Route(200, good).cut(), Downloader::kNetworkError},
        {"status 500", Route(500, "server error"), Downloader::kServerError},
        {"status 404", Route(404, "not found"), Downloader::kMissingError},
        {"a stall before the answer, past the timeout", Route(200, good).stallBeforeAnswer(5), Downloader::kNetworkError},
        {"a stall inside the body, past the timeout", Route(200, good).stallInsideBody(5), Downloader::kNetworkError},
        {"a reset connection", Route(200, std::string(64 * 1024, '\xFF')).reset(), Downloader::kNetworkError},
        {"an HTML page answered with 200",
         Route(200, "<!DOCTYPE html><html><body>Service unavailable</body></html>").header("Content-Type: text/html"),
         Downloader::kAnswerError},
        {"an empty body answered with 200", Route(200, ""), Downloader::kAnswerError},
        {"bytes that are not an MP3", Route(200, "RIFF\x10\x00\x00\x00WAVEfmt "), Downloader::kAnswerError},
    };
}

class DownloadFaults : public DownloadEnv {
protected:
    // The translation job ended on a bad answer for surah 2: surah 1 kept, nothing of
    // surah 2, and the translation not offered as available.
    void expectSurah2Refused(int id) {
        EXPECT_EQ(log.last(), "error " + GlobalVariables::getString(Downloader::kAnswerError));
        EXPECT_TRUE(exists(d->getTranslationFileName(id, 1)));
        EXPECT_FALSE(exists(d->getTranslationFileName(id, 2)));
        EXPECT_FALSE(d->checkTranslationFileAvailable(id));
    }
};

TEST_F(DownloadFaults, EachFaultEndsTheJobAndALaterStartCompletesTheSet) {
    ve::HttpClient::getInstance().setTimeoutForRead(0.5);
    const std::string folder = external(std::string("Qirvano/reciter/") + kFolder);
    for (const Fault& f : faults()) {
        SCOPED_TRACE(f.name);
        server.route(treeFile(108, 2), f.route);
        log.lines.clear();
        EXPECT_TRUE(d->startDownloadReciter(0, 108));
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(log.last(), "error " + GlobalVariables::getString(f.error));
        EXPECT_EQ(d->statusText, "download failed");
        EXPECT_EQ(readAll(recitationPath(108, 1)), treeRecitation(108, 1)) << "written before the fault: kept";
        EXPECT_FALSE(exists(recitationPath(108, 2))) << "nothing of the failed file";
        EXPECT_FALSE(exists(recitationPath(108, 3))) << "the job ended";
        EXPECT_TRUE(strayFiles(folder).empty());
        EXPECT_FALSE(d->checkReciterFileAvailable(0, 108));

        server.route(treeFile(108, 2), Route(200, treeRecitation(108, 2)));
        log.lines.clear();
        EXPECT_TRUE(d->startDownloadReciter(0, 108));
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(log.last(), "finish 1");
        EXPECT_EQ(d->getFilesDone(), 2);
        EXPECT_EQ(fileRequests().back(), treeFile(108, 3));
        for (int a = 1; a <= 3; ++a) EXPECT_EQ(readAll(recitationPath(108, a)), treeRecitation(108, a));
        std::filesystem::remove(recitationPath(108, 2));
        std::filesystem::remove(recitationPath(108, 3));
    }
}

TEST_F(DownloadFaults, AWebPageIsNoTranslation) {
    makeTranslationTree(32, dir.path() + "server-translations/");
    server.route("/files/31/002.dat", Route(200, "\n  <html><body>Moved</body></html>\n"));
    EXPECT_TRUE(d->startDownloadTranslation(32));
    ASSERT_TRUE(waitForEnd());
    expectSurah2Refused(32);
}

// A server that sends no length and closes early: the body must prove itself whole by
// its format, else the job fails with nothing of the file kept, and a whole body
// without a length is still kept.
TEST_F(DownloadFaults, ABodyCutShortWithoutALengthIsNotKept) {
    const std::string whole = treeRecitation(108, 2);
    const std::string folder = external(std::string("Qirvano/reciter/") + kFolder);
    server.route(treeFile(108, 2), Route(200, whole).withoutLength().cut());
    EXPECT_TRUE(d->startDownloadReciter(0, 108));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "error " + GlobalVariables::getString(Downloader::kAnswerError));
    EXPECT_FALSE(exists(recitationPath(108, 2)));
    EXPECT_TRUE(strayFiles(folder).empty());

    server.route(treeFile(108, 2), Route(200, whole).withoutLength());
    EXPECT_TRUE(d->startDownloadReciter(0, 108));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "finish 1");
    EXPECT_EQ(readAll(recitationPath(108, 2)), whole);
}

TEST_F(DownloadFaults, ATranslationCutShortWithoutALengthIsNotKeptNorChosen) {
    makeTranslationTree(32, dir.path() + "server-translations/");
    const std::string surah2 = readAll(dir.path() + "server-translations/31/002.dat");
    const std::size_t lineBreak = surah2.find('\n', surah2.size() / 2) + 1;
    struct Case {
        const char* what;
        std::string body;
    };
    const Case cases[] = {
        {"cut inside a line", surah2.substr(0, lineBreak - 3)},
        {"cut after a whole line", surah2.substr(0, lineBreak)},
    };
    const int chosen = QuranVariable::getInstance()->translationId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The route's body is sent whole, without a length: it is the cut one.
        server.route("/files/31/002.dat", Route(200, c.body).withoutLength());
        log.lines.clear();
        EXPECT_TRUE(d->startDownloadTranslation(32));
        ASSERT_TRUE(waitForEnd());
        expectSurah2Refused(32);
        EXPECT_EQ(QuranVariable::getInstance()->translationId, chosen);
    }
    server.route("/files/31/002.dat", Route(200, surah2).withoutLength());
    EXPECT_TRUE(d->startDownloadTranslation(32));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "finish 2");
    EXPECT_EQ(readAll(d->getTranslationFileName(32, 2)), surah2);
    EXPECT_EQ(QuranVariable::getInstance()->translationId, 32);
}

// Starts the child downloader on surah 2; returns its pid once it reports that its
// job runs (or once it has ended without one, the set being complete).
pid_t startChild(const std::string& work, const std::string& base, int* out) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string program = VELMIRA_DOWNLOAD_CHILD;
    std::vector<char*> argv{program.data(), const_cast<char*>(work.c_str()), const_cast<char*>(base.c_str()),
                            const_cast<char*>("2"), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    *out = fds[0];
    return pid;
}

TEST_F(DownloadFaults, AProcessKilledAtRandomMomentsLeavesOnlyCompleteFiles) {
    const std::string work = dir.path() + "child";
    const std::string folder = work + "/external/Qirvano/reciter/" + kFolder;
    std::mt19937 random(16);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    int killedInsideJob = 0;
    auto checkFolder = [&](int run) {
        int present = 0;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(folder, ec)) {
            std::string name = e.path().filename().string();
            if (name.size() != 10 || name.substr(6) != ".mp3") continue;  // a temporary file: not present
            int surah = std::stoi(name.substr(0, 3)), ayah = std::stoi(name.substr(3, 3));
            EXPECT_EQ(readAll(e.path().string()), treeRecitation(surah, ayah)) << "run " << run << ": " << name;
            ++present;
        }
        return present;
    };
    for (int run = 0; run < 50; ++run) {
        int out = -1;
        pid_t pid = startChild(work, server.url("/data/"), &out);
        ASSERT_GT(pid, 0);
        char buf[16];
        pollfd p{out, POLLIN, 0};
        bool started = ::poll(&p, 1, 10000) > 0 && ::read(out, buf, sizeof buf) > 0;
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out);
        bool killed = WIFSIGNALED(status);
        killedInsideJob += started && killed;
        int present = checkFolder(run);
        if (!killed && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            EXPECT_EQ(present, 286) << "run " << run;
            std::filesystem::remove_all(folder);  // start over, so that later kills land inside a job
        }
    }
    EXPECT_GT(killedInsideJob, 25) << "most kills must land while the job runs";

    // This process takes over the child's folder and completes the set.
    ve::FileUtils::instance().setExternalPath(work + "/external/");
    d->startDownloadReciter(0, 2);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "finish 1");
    EXPECT_EQ(checkFolder(50), 286);
    EXPECT_TRUE(d->checkReciterFileAvailable(0, 2));
    EXPECT_TRUE(strayFiles(folder).empty()) << "the killed writers' temporary files are cleared away";
}

}  // namespace
