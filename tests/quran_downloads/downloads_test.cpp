// The download jobs against the loopback server and file:// trees: paths and
// addresses, the surah, list and translation jobs, resuming, cancelling, the checks,
// progress and the connection kept alive for a job.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "download_env.h"
#include "engine/base/main_thread.h"
#include "engine/services/user_default.h"
#include "orvlib/AppSettings.h"
#include "engine/services/audio/duration.h"
#include "quran/AyahModel.h"
#include "quran/QuranGenerator.h"

namespace {

using Lines = std::vector<std::string>;

std::string status(const std::string& surahName, int ayah, int count) {
    return "status Downloading audio " + surahName + ": ayah " + std::to_string(ayah) + " of " + std::to_string(count);
}

// NewAyat records of the given places, and the plain pointers the downloader takes.
struct AyahList {
    explicit AyahList(std::vector<std::pair<int, int>> places) {
        for (auto [s, a] : places) {
            owned.push_back(std::make_unique<NewAyat>());
            owned.back()->surah = s;
            owned.back()->ayah = a;
            pointers.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<NewAyat>> owned;
    std::vector<NewAyat*> pointers;
};

using DownloadPaths = DownloadEnv;

TEST_F(DownloadPaths, LocalFilesAndServerAddresses) {
    const std::string w = dir.path() + "external";
    EXPECT_EQ(d->getReciterFileName(0, 2, 255), w + "/Qirvano/reciter/" + kFolder + "/002255.mp3");
    EXPECT_EQ(d->getReciterFileName(0, 1, 1), w + "/Qirvano/reciter/" + kFolder + "/001001.mp3") << "the bismillah";
    EXPECT_EQ(d->getTranslationFileName(33, 7), w + "/Qirvano/trans/33/007.dat");
    EXPECT_EQ(d->getReciterUrl(0, 114, 6), server.url("/data/") + kFolder + "/114006.mp3");
    EXPECT_EQ(d->getTranslationUrl(33, 114), server.url("/files/") + "32/114.dat") << "server folders count from 0";
    EXPECT_EQ(d->getReciterFileName(1, 2, 255), "") << "no such reciter";

    ve::FileUtils::instance().setExternalPath("");
    EXPECT_EQ(d->getReciterFileName(0, 2, 255), "") << "never a path at the file system's root";
    EXPECT_FALSE(d->checkReciterFileAvailable(0, 108));
    EXPECT_FALSE(d->checkTranslationFileAvailable(33));
    EXPECT_FALSE(d->startDownloadReciter(0, 108));
    EXPECT_EQ(log.lines, (Lines{"start", "error " + GlobalVariables::getString(Downloader::kStorageError)}));
    EXPECT_FALSE(d->isBusy());
}

TEST_F(DownloadPaths, DefaultsAreTheEveryAyahServerAndTheBundledTree) {
    ve::Config::instance().clear("download.recitation_base");
    ve::Config::instance().clear("download.translation_base");
    EXPECT_EQ(d->getReciterUrl(0, 2, 255), "https://everyayah.com/data/Abdurrahmaan_As-Sudais_64kbps/002255.mp3");
    EXPECT_EQ(AppSettings::translationBase().rfind("file://", 0), 0u);
    EXPECT_NE(AppSettings::translationBase().find("/qirvanofiles/"), std::string::npos);
}

using SurahJob = DownloadEnv;

// The progress text in each interface language: the surah in that language's scheme, the
// ayah and the surah's count; the failure of a source that lacks the file says so.
TEST_F(SurahJob, ProgressAndFailureTextsSpeakTheInterfaceLanguage) {
    const struct { int language; const char *last, *translation, *missing; } cases[] = {
        {0, "Mengunduh audio Al-Fātiḥah: ayat 7 dari 7", "Mengunduh terjemahan: surah 1 dari 114",
         "Sumber unduhan tidak memiliki berkas ini."},
        {1, "Downloading audio Al-Fatihah: ayah 7 of 7", "Downloading the translation: surah 1 of 114",
         "The download source does not have this file."}};
    for (auto c : cases) {
        SCOPED_TRACE(c.language);
        GlobalVariables::getInstance()->language = c.language;
        QuranVariable::getInstance()->loadAllSetting();
        for (int a = 1; a <= 7; ++a) std::filesystem::remove(recitationPath(1, a));
        log.lines.clear();
        EXPECT_TRUE(d->startDownloadReciter(0, 1));
        ASSERT_TRUE(waitForEnd());
        ASSERT_EQ(log.lines.size(), 9u);
        EXPECT_EQ(log.lines[7], std::string("status ") + c.last);
        log.lines.clear();
        EXPECT_TRUE(d->startDownloadTranslation(13));  // the test server has no translation
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(log.lines, (Lines{"start", std::string("status ") + c.translation, std::string("error ") + c.missing}));
    }
}

TEST_F(SurahJob, FetchesEveryAyahInOrderThenFinds108Complete) {
    EXPECT_TRUE(d->startDownloadReciter(0, 108));
    EXPECT_TRUE(d->isBusy());
    EXPECT_FALSE(d->startDownloadReciter(0, 1)) << "one job at a time";
    EXPECT_FALSE(d->startDownloadTranslation(33));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.lines, (Lines{"start", status("Al-Kawthar", 1, 3), status("Al-Kawthar", 2, 3), status("Al-Kawthar", 3, 3), "finish 1"}))
        << "the refused starts report nothing";
    EXPECT_EQ(fileRequests(), (Lines{treeFile(108, 1), treeFile(108, 2), treeFile(108, 3)}));
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(readAll(recitationPath(108, a)), testing_support::treeRecitation(108, a));
    EXPECT_EQ(d->getFilesDone(), 3);
    EXPECT_EQ(d->getFilesNeeded(), 3);
    EXPECT_EQ(d->statusText, "Downloading audio Al-Kawthar: ayah 3 of 3") << "ends on the full count";
    ve::main_thread::runPending();
    ve::UserDefault::resetInstance();  // what was flushed is what a new start reads
    EXPECT_EQ(ve::UserDefault::instance().getString("downloadmessage"), d->statusText);
    EXPECT_TRUE(d->checkReciterFileAvailable(0, 108));
    EXPECT_FALSE(d->checkBismillahAlreadyDownloaded(0)) << "a surah job does not need it";

    log.lines.clear();
    EXPECT_FALSE(d->startDownloadReciter(0, 108)) << "nothing missing: no request";
    EXPECT_EQ(log.lines, (Lines{"start", "finish 1"}));
    EXPECT_EQ(fileRequests().size(), 3u);
    EXPECT_FLOAT_EQ(d->getProgress(), 1.0f);

    std::filesystem::remove(recitationPath(108, 2));
    log.lines.clear();
    EXPECT_TRUE(d->startDownloadReciter(0, 108));
    EXPECT_EQ(d->getFilesNeeded(), 1);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.lines, (Lines{"start", status("Al-Kawthar", 2, 3), "finish 1"}));
    EXPECT_EQ(fileRequests().back(), treeFile(108, 2));
    EXPECT_EQ(fileRequests().size(), 4u);
}

TEST_F(SurahJob, KeepsOneConnectionForTheWholeJob) {
    server.setKeepAlive(true);
    EXPECT_TRUE(d->startDownloadReciter(0, 9));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "finish 1");
    EXPECT_EQ(fileRequests().size(), 129u);
    EXPECT_EQ(server.connectionCount(), 1) << "129 requests over one connection";
    EXPECT_TRUE(d->checkReciterFileAvailable(0, 9));
}

TEST_F(SurahJob, CancelKeepsTheWrittenFilesAndDropsTheAnswerInFlight) {
    log.onStatus = [&](int n) {
        if (n == 4) d->cancelDownload();  // the request of 2:4 is out
    };
    EXPECT_TRUE(d->startDownloadReciter(0, 2));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "cancel");
    for (int a = 1; a <= 3; ++a) EXPECT_TRUE(exists(recitationPath(2, a)));
    EXPECT_FALSE(exists(recitationPath(2, 4))) << "the answer after the cancel is not written";
    EXPECT_FALSE(d->checkReciterFileAvailable(0, 2));

    // Cancel and start another surah at once: the answer for 2:4 comes in during the
    // new job and must not be taken for one of its files.
    log.onStatus = [&](int n) {
        if (n != 1) return;
        d->cancelDownload();
        EXPECT_TRUE(d->startDownloadReciter(0, 108));
    };
    log.lines.clear();
    ASSERT_TRUE(d->startDownloadReciter(0, 2));
    ASSERT_TRUE(waitForEnd());
    log.onStatus = nullptr;
    EXPECT_EQ(log.last(), "finish 1");
    for (int a = 1; a <= 3; ++a) EXPECT_EQ(readAll(recitationPath(108, a)), testing_support::treeRecitation(108, a));
    EXPECT_FALSE(exists(recitationPath(2, 4)));

    log.lines.clear();
    ASSERT_TRUE(d->startDownloadReciter(0, 2));
    EXPECT_EQ(d->getFilesNeeded(), 286 - 3);
    EXPECT_EQ(log.last(), status("Al-Baqarah", 4, 286)) << "resumes at the first missing file";
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "finish 1");
    for (int a = 1; a <= 286; ++a)
        ASSERT_EQ(readAll(recitationPath(2, a)), testing_support::treeRecitation(2, a)) << "2:" << a;
    EXPECT_TRUE(strayFiles(external(std::string("Qirvano/reciter/") + kFolder)).empty());
}

TEST_F(SurahJob, EverySurahRunsOnThroughTheSurahs) {
    // Only some surahs are on the test server: a job over all of them stops at the first
    // surah that is not, with every file before it present.
    EXPECT_TRUE(d->startDownloadReciter(0, -1));
    EXPECT_TRUE(d->allSurahs);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "error " + GlobalVariables::getString(Downloader::kMissingError)) << "the server's 404";
    EXPECT_TRUE(d->checkReciterFileAvailable(0, 1));
    EXPECT_TRUE(d->checkReciterFileAvailable(0, 2));
    EXPECT_EQ(fileRequests().back(), treeFile(3, 1));
    EXPECT_EQ(d->getFilesNeeded(), 6236);
    EXPECT_EQ(d->getFilesDone(), 7 + 286);
}

TEST_F(SurahJob, NoSuchSurahOrReciterIsRefusedNotReportedComplete) {
    for (auto [reciter, surah] : {std::pair{0, 0}, {0, 115}, {0, -2}, {1, 108}, {-1, 108}}) {
        EXPECT_FALSE(d->startDownloadReciter(reciter, surah)) << reciter << " " << surah;
        EXPECT_FALSE(d->checkReciterFileAvailable(reciter, surah)) << reciter << " " << surah;
    }
    AyahList list({{108, 1}});
    EXPECT_FALSE(d->startDownloadReciterByArray(1, list.pointers));
    EXPECT_TRUE(log.lines.empty()) << "no downloadFinish for files that do not exist";
    EXPECT_TRUE(fileRequests().empty());
}

using ListJob = DownloadEnv;

TEST_F(ListJob, BismillahFirstThenTheMissingAyahsInListOrder) {
    AyahList list({{114, 3}, {114, 1}, {114, 2}});
    EXPECT_FALSE(d->checkReciterFileAvailable(0, list.pointers));
    EXPECT_TRUE(d->startDownloadReciterByArray(0, list.pointers));
    EXPECT_EQ(d->state, Downloader::kBismillahFirst);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(fileRequests(), (Lines{treeFile(1, 1), treeFile(114, 3), treeFile(114, 1), treeFile(114, 2)}));
    EXPECT_EQ(log.lines, (Lines{"start", status("Al-Fatihah", 1, 7), status("An-Nas", 3, 6), status("An-Nas", 1, 6),
                                status("An-Nas", 2, 6), "finish 3"}));
    EXPECT_EQ(d->getFilesNeeded(), 4);
    EXPECT_EQ(d->getFilesDone(), 4);
    EXPECT_TRUE(d->checkReciterFileAvailable(0, list.pointers));
    EXPECT_TRUE(d->checkBismillahAlreadyDownloaded(0));
    EXPECT_FALSE(d->checkReciterFileAvailable(0, 114)) << "the surah has six ayahs";

    // With the bismillah present the list starts at once, skipping what is present.
    std::filesystem::remove(recitationPath(114, 1));
    log.lines.clear();
    EXPECT_TRUE(d->startDownloadReciterByArray(0, list.pointers));
    EXPECT_EQ(d->state, Downloader::kReciterList);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.lines, (Lines{"start", status("An-Nas", 1, 6), "finish 3"}));
    log.lines.clear();
    EXPECT_FALSE(d->startDownloadReciterByArray(0, list.pointers));
    EXPECT_EQ(log.lines, (Lines{"start", "finish 3"}));

    // The list's own 1:1 is the bismillah: fetched once.
    std::filesystem::remove(recitationPath(1, 1));
    AyahList fatihah({{1, 1}, {1, 2}});
    log.lines.clear();
    EXPECT_TRUE(d->startDownloadReciterByArray(0, fatihah.pointers));
    EXPECT_EQ(d->getFilesNeeded(), 2);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.lines, (Lines{"start", status("Al-Fatihah", 1, 7), status("Al-Fatihah", 2, 7), "finish 3"}));
}

using TranslationJob = DownloadEnv;

TEST_F(TranslationJob, Translation33ComesFromServerFolder32) {
    makeTranslationTree(33, dir.path() + "server-translations/");
    EXPECT_FALSE(d->checkTranslationFileAvailable(33));
    EXPECT_TRUE(exists(external("Qirvano/trans/33"))) << "the check makes the folder";
    EXPECT_TRUE(d->startDownloadTranslation(33));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "finish 2");
    ASSERT_EQ(fileRequests().size(), 114u);
    EXPECT_EQ(fileRequests().front(), "/files/32/001.dat");
    EXPECT_EQ(fileRequests().back(), "/files/32/114.dat");
    EXPECT_EQ(log.lines.at(1), "status Downloading the translation: surah 1 of 114");
    EXPECT_EQ(readAll(external("Qirvano/trans/33/002.dat")).substr(0, 22), "translation 33 2:1\ntra");
    EXPECT_TRUE(d->checkTranslationFileAvailable(33));
    EXPECT_EQ(QuranVariable::getInstance()->translationId, 33) << "the finished translation is chosen";
    EXPECT_EQ(ve::UserDefault::instance().getInteger("translation"), 33);
}

TEST_F(TranslationJob, CancelKeepsWrittenSurahsAndTheCheckStaysFalse) {
    makeTranslationTree(32, dir.path() + "server-translations/");
    log.onStatus = [&](int n) {
        if (n == 10) d->cancelDownload();
    };
    EXPECT_TRUE(d->startDownloadTranslation(32));
    ASSERT_TRUE(waitForEnd());
    log.onStatus = nullptr;
    EXPECT_EQ(log.last(), "cancel");
    for (int s = 1; s <= 9; ++s) EXPECT_TRUE(exists(d->getTranslationFileName(32, s))) << s;
    EXPECT_FALSE(exists(d->getTranslationFileName(32, 10)));
    EXPECT_FALSE(d->checkTranslationFileAvailable(32));
    EXPECT_NE(QuranVariable::getInstance()->translationId, 32);

    log.lines.clear();
    EXPECT_TRUE(d->startDownloadTranslation(32));
    EXPECT_EQ(d->getFilesNeeded(), 105);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "finish 2");
    EXPECT_EQ(log.lines.at(1), "status Downloading the translation: surah 10 of 114") << "resumes at surah 10";
    EXPECT_TRUE(d->checkTranslationFileAvailable(32));
}

TEST_F(TranslationJob, FromAFileTree) {
    const std::string tree = dir.path() + "bundled tree/";
    makeTranslationTree(77, tree);
    ve::Config::instance().set("download.translation_base", "file://" + ve::urlEncode(tree, "/"));
    EXPECT_TRUE(d->startDownloadTranslation(77));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.last(), "finish 2");
    EXPECT_TRUE(d->checkTranslationFileAvailable(77));
    EXPECT_EQ(readAll(external("Qirvano/trans/77/114.dat")), readAll(tree + "76/114.dat"));

    // A tree without the files: the first surah fails and nothing is counted present.
    log.lines.clear();
    EXPECT_TRUE(d->startDownloadTranslation(13));
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(log.lines, (Lines{"start", "status Downloading the translation: surah 1 of 114",
                                "error The download source does not have this file."}))
        << "nothing went to the network: no word of a connection";
    EXPECT_FALSE(exists(d->getTranslationFileName(13, 1)));
}

TEST_F(TranslationJob, TheBundledTreeServesItsTranslationsOffline) {
    ve::Config::instance().clear("download.translation_base");
    auto saved = ve::FileUtils::instance().searchPaths();
    ve::FileUtils::instance().setSearchPaths({ve::withTrailingSlash(VELMIRA_GENERATED_RESOURCES)});
    EXPECT_TRUE(d->startDownloadTranslation(32));
    ASSERT_TRUE(waitForEnd());
    ve::FileUtils::instance().setSearchPaths(saved);
    EXPECT_EQ(log.last(), "finish 2");
    EXPECT_TRUE(d->checkTranslationFileAvailable(32));
    std::string fatihah = readAll(external("Qirvano/trans/32/001.dat"));
    EXPECT_EQ(std::count(fatihah.begin(), fatihah.end(), '\n'), 7) << "one line per ayah";
    EXPECT_EQ(readAll(external("Qirvano/trans/32/114.dat")),
              readAll(std::string(VELMIRA_GENERATED_RESOURCES) + "/qirvanofiles/31/114.dat"));
}

TEST_F(TranslationJob, BuiltInTranslationsNeedNoFiles) {
    for (int id : {27, 40}) {
        EXPECT_TRUE(d->checkTranslationFileAvailable(id)) << id;
        log.lines.clear();
        EXPECT_FALSE(d->startDownloadTranslation(id)) << id;
        EXPECT_EQ(log.lines, (Lines{"start", "finish 2"})) << id;
    }
    EXPECT_FALSE(exists(external("Qirvano"))) << "the file system is not touched";
    EXPECT_TRUE(fileRequests().empty());
    ve::FileUtils::instance().setExternalPath("");
    EXPECT_TRUE(d->checkTranslationFileAvailable(27));
    EXPECT_TRUE(d->checkTranslationFileAvailable(40));
}

}  // namespace

namespace {

// The test tree's files are MP3s that the audio engine can time (the playback tests
// count on their lengths), with and without an ID3 tag.
TEST(RecitationTree, FilesHaveThePromisedLengths) {
    for (auto [surah, ayah] : {std::pair{1, 1}, {1, 2}, {2, 255}, {114, 6}}) {
        auto bytes = ve::FileUtils::instance().getData(std::string(VELMIRA_RECITATION_TREE) + "/" +
                                                       testing_support::kTreeReciterFolder + "/" +
                                                       threeDigitNumber(surah) + threeDigitNumber(ayah) + ".mp3");
        ASSERT_TRUE(bytes) << surah << ":" << ayah;
        auto seconds = ve::audio::durationOf(*bytes);
        ASSERT_TRUE(seconds) << surah << ":" << ayah;
        EXPECT_NEAR(*seconds, testing_support::treeRecitationSeconds(surah, ayah), 1e-9) << surah << ":" << ayah;
    }
}

}  // namespace
