#include "quran/Downloader.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "core/DownloadChecks.h"
#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "engine/services/user_default.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Function.h"
#include "quran/AyahModel.h"
#include "quran/QuranGenerator.h"
#include "quran/QuranTables.h"
#include "quran/QuranVariable.h"

namespace {

constexpr int kLastSurah = 114;
constexpr const char* kRootFolder = "Qirvano";

QuranVariable* quran() { return QuranVariable::getInstance(); }

int ayahCountOf(int surah) {
    const SurahEntity* row = quran()->getSurah(surah);
    return row ? row->ayahCount : 0;
}

std::string surahNameOf(int surah) {
    const SurahEntity* row = quran()->getSurah(surah);
    return row ? row->name : std::to_string(surah);
}

// The text with each {name} replaced by its value.
std::string fillIn(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) text = ORV_Function::replace(text, name, value);
    return text;
}

std::string recitationFileName(int surah, int ayah) { return threeDigitNumber(surah) + threeDigitNumber(ayah) + ".mp3"; }

// Removes the temporary files that a process which has ended (killed while writing)
// left in a download folder: "<file>.tmp-<pid>", the writer's form, of a pid that no
// longer runs. They were never renamed into place, so they never counted as present.
void removeLeftTemporaries(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto mark = name.rfind(".tmp-");
        if (mark == std::string::npos) continue;
        char* rest = nullptr;
        long pid = std::strtol(name.c_str() + mark + 5, &rest, 10);
        if (pid <= 0 || *rest != '\0') continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // its writer may still run
        std::error_code ignored;
        fs::remove(it->path(), ignored);
        ve::log("Removed the unfinished download %s", name.c_str());
    }
}

}  // namespace

Downloader* Downloader::getInstance() {
    static Downloader* instance = new Downloader();  // lives for the process
    return instance;
}

// ---------------------------------------------------------------------------------
// Paths

std::string Downloader::external() const {
    std::string path = ORV_Function::getWritableExternalPath();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path == "/") path.clear();  // never the file system's root
    return path;
}

std::string Downloader::reciterFolder(int index) const {
    const ReciterEntity* row = index >= 0 ? quran()->reciters.at(static_cast<std::size_t>(index)) : nullptr;
    return row ? row->folder : std::string();
}

std::string Downloader::reciterFolderPath(int index) {
    std::string w = external(), folder = reciterFolder(index);
    if (w.empty() || folder.empty()) return {};
    return w + separator + kRootFolder + separator + "reciter" + separator + folder;
}

std::string Downloader::getReciterFileName(int index, int surahNumber, int ayahNumber) {
    std::string folder = reciterFolderPath(index);
    return folder.empty() ? folder : folder + separator + recitationFileName(surahNumber, ayahNumber);
}

std::string Downloader::getTranslationFileName(int id, int surahNumber) {
    std::string w = external();
    if (w.empty()) return {};
    return w + separator + kRootFolder + "/trans/" + std::to_string(id) + separator + threeDigitNumber(surahNumber) +
           ".dat";
}

std::string Downloader::getReciterUrl(int index, int surahNumber, int ayahNumber) {
    return AppSettings::recitationBase() + reciterFolder(index) + "/" + recitationFileName(surahNumber, ayahNumber);
}

std::set<int> Downloader::parseTranslationIndex(const std::string& text) {
    std::set<int> ids;
    for (const std::string& raw : Function::splitString(text.data(), text.size(), '\n')) {
        std::string line = raw;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '/')) line.pop_back();
        if (line.empty() || line.size() > 3 || line.find_first_not_of("0123456789") != std::string::npos) continue;
        const int id = std::stoi(line) + 1;
        if (id != quran_tables::kBuiltInEnglishTranslation && id != quran_tables::kBuiltInIndonesianTranslation &&
            quran()->getTranslation(id))
            ids.insert(id);
    }
    return ids;
}

void Downloader::findOfferedTranslations(TranslationLookup done) {
    forgetTranslationLookup();
    lookupDone_ = std::move(done);
    const std::string url = AppSettings::translationBase() + kTranslationIndex;
    lookupRequest_ = ve::make<ve::HttpRequest>();
    lookupRequest_->setUrl(url);
    lookupRequest_->setResponseCallback(this, [this, url](ve::HttpClient*, ve::HttpResponse* response) {
        if (!lookupRequest_ || response->getHttpRequest() != lookupRequest_.get()) return;  // forgotten
        lookupRequest_ = nullptr;
        TranslationLookup done = std::move(lookupDone_);
        lookupDone_ = nullptr;
        if (!done) return;
        if (!response->isSucceed()) {
            ve::log("translation index %s: %s", url.c_str(), response->getErrorBuffer().c_str());
            done({}, requestErrorOf(url, response));
            return;
        }
        const std::vector<char>& body = response->getResponseData();
        done(parseTranslationIndex(std::string(body.begin(), body.end())), nullptr);
    });
    ve::HttpClient::getInstance().send(lookupRequest_.get());
}

void Downloader::forgetTranslationLookup() {
    if (lookupRequest_) lookupRequest_->cancel();
    lookupRequest_ = nullptr;
    lookupDone_ = nullptr;
}

std::string Downloader::getTranslationUrl(int id, int surahNumber) {
    return AppSettings::translationBase() + std::to_string(id - 1) + "/" + threeDigitNumber(surahNumber) + ".dat";
}

bool Downloader::ensureReciterFolder() {
    const std::string w = external(), folder = reciterFolder(reciter);
    if (w.empty() || folder.empty()) return false;
    const std::string relative = std::string(kRootFolder) + separator + "reciter" + separator + folder;
    auto& files = ve::FileUtils::instance();
    if (!files.isDirectoryExist(w + separator + relative)) {
        ORV_Function::createDirectoryInPath(kRootFolder);
        ORV_Function::createDirectoryInPath(std::string(kRootFolder) + separator + "reciter");
        ORV_Function::createDirectoryInPath(relative);
    }
    return files.isDirectoryExist(w + separator + relative);
}

bool Downloader::ensureTranslationFolder(int id) {
    std::string w = external();
    if (w.empty()) return false;
    const std::string relative = std::string(kRootFolder) + "/trans/" + std::to_string(id);
    auto& files = ve::FileUtils::instance();
    if (!files.isDirectoryExist(w + separator + relative)) {
        ORV_Function::createDirectoryInPath(kRootFolder);
        ORV_Function::createDirectoryInPath(std::string(kRootFolder) + "/trans");
        ORV_Function::createDirectoryInPath(relative);
    }
    return files.isDirectoryExist(w + separator + relative);
}

bool Downloader::presentIn(const std::string& folder, int surahNumber, int ayahNumber) {
    return !folder.empty() && ORV_Function::isFileExist(folder + separator + recitationFileName(surahNumber, ayahNumber));
}

// ---------------------------------------------------------------------------------
// Checks

bool Downloader::checkBismillahAlreadyDownloaded(int index) { return presentIn(reciterFolderPath(index), 1, 1); }

bool Downloader::checkReciterFileAvailable(int index, int surahNumber) {
    const int count = ayahCountOf(surahNumber);
    const std::string folder = reciterFolderPath(index);
    if (count == 0 || folder.empty()) return false;
    for (int a = 1; a <= count; ++a)
        if (!presentIn(folder, surahNumber, a)) return false;
    return true;
}

bool Downloader::checkReciterFileAvailable(int index, const std::vector<NewAyat*>& ayahs) {
    const std::string folder = reciterFolderPath(index);
    for (const NewAyat* a : ayahs)
        if (a && !presentIn(folder, a->surah, a->ayah)) return false;
    return presentIn(folder, 1, 1);
}

bool Downloader::checkReciterFileAvailable(ve::Layer*, int index, const std::vector<NewAyat*>& ayahs) {
    return checkReciterFileAvailable(index, ayahs);
}

bool Downloader::checkTranslationFileAvailable(int id) {
    if (id == quran_tables::kBuiltInEnglishTranslation || id == quran_tables::kBuiltInIndonesianTranslation)
        return true;
    if (!ensureTranslationFolder(id)) {
        ve::log("Call filename exist %s : %s", "(no external storage)", "False");
        return false;
    }
    auto& files = ve::FileUtils::instance();
    for (int s = 1; s <= kLastSurah; ++s) {
        std::string path = getTranslationFileName(id, s);
        bool exists = files.isFileExist(path);
        ve::log("Call filename exist %s : %s", path.c_str(), exists ? "True" : "False");
        if (!exists) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Finding the next missing file

bool Downloader::gotoNextAyyahReciter() {
    ensureReciterFolder();
    const std::string folder = reciterFolderPath(reciter);
    const int last = allSurahs ? kLastSurah : surah;
    while (surah <= last) {
        const int count = ayahCountOf(surah);
        for (ayah += 1; ayah <= count; ++ayah)
            if (!presentIn(folder, surah, ayah)) return true;
        if (surah >= last) break;
        ayah = 0;
        surah += 1;
    }
    return false;
}

bool Downloader::gotoNextFilesReciter() {
    ensureReciterFolder();
    const std::string folder = reciterFolderPath(reciter);
    for (; fileIndex < static_cast<int>(files.count()); ++fileIndex) {
        const ReciterSurahAyyah* f = files.at(static_cast<std::size_t>(fileIndex));
        ve::log("gotoNextFilesReciter : Fullpath %s", (folder + separator + recitationFileName(f->surah, f->ayah)).c_str());
        if (!presentIn(folder, f->surah, f->ayah)) return true;
    }
    return false;
}

bool Downloader::gotoNextSurahTranslation() {
    ensureTranslationFolder(translationId);
    surah += 1;
    ve::log("selectedSurah %d", surah);
    auto& files = ve::FileUtils::instance();
    for (; surah <= kLastSurah; ++surah) {
        std::string path = getTranslationFileName(translationId, surah);
        ve::log("Next Surah : %s", path.c_str());
        if (path.empty() || !files.isFileExist(path)) return true;
    }
    return false;
}

float Downloader::getProgress() const {
    if (filesNeeded_ <= 0) return 1.0f;
    float p = static_cast<float>(filesDone_) / static_cast<float>(filesNeeded_);
    return p > 1.0f ? 1.0f : p;
}

// ---------------------------------------------------------------------------------
// Starting and ending jobs

bool Downloader::startDownloadReciter(int index, int surahNumber) {
    ve::log("startDownloadReciter %d %d", index, surahNumber);
    if (state != kIdle) return false;
    if (reciterFolder(index).empty() || (surahNumber != -1 && ayahCountOf(surahNumber) == 0)) {
        ve::log("startDownloadReciter: no reciter %d or surah %d", index, surahNumber);
        return false;
    }
    ++job_;
    if (delegate) delegate->downloadStart();
    state = kReciterSurahs;
    reciter = index;
    allSurahs = surahNumber == -1;
    surah = allSurahs ? 1 : surahNumber;
    ayah = 0;
    missing_.clear();
    if (!ensureReciterFolder()) {
        fail("no external storage", kStorageError);
        return false;
    }
    removeLeftTemporaries(reciterFolderPath(reciter));
    while (gotoNextAyyahReciter()) missing_.push_back({surah, ayah, -1});
    return requestMissing(kFinishSurahs);
}

bool Downloader::startDownloadReciterByArray(int index, const std::vector<NewAyat*>& ayahs) {
    if (state != kIdle) return false;
    if (reciterFolder(index).empty()) {
        ve::log("startDownloadReciterByArray: no reciter %d", index);
        return false;
    }
    ++job_;
    if (delegate) delegate->downloadStart();
    reciter = index;
    files.clear();
    for (const NewAyat* a : ayahs)
        if (a) files.push(ve::make<ReciterSurahAyyah>(a->surah, a->ayah).get());
    fileIndex = 0;
    state = kReciterList;
    missing_.clear();
    if (!ensureReciterFolder()) {
        fail("no external storage", kStorageError);
        return false;
    }
    removeLeftTemporaries(reciterFolderPath(reciter));
    // The bismillah first when it is missing, then the list's missing files in list
    // order, each file once.
    std::set<std::pair<int, int>> listed;
    if (!checkBismillahAlreadyDownloaded(reciter)) {
        state = kBismillahFirst;
        missing_.push_back({1, 1, -1});
        listed.insert({1, 1});
    }
    for (; gotoNextFilesReciter(); ++fileIndex) {
        const ReciterSurahAyyah* f = files.at(static_cast<std::size_t>(fileIndex));
        if (listed.insert({f->surah, f->ayah}).second) missing_.push_back({f->surah, f->ayah, fileIndex});
    }
    return requestMissing(kFinishList);
}

bool Downloader::startDownloadTranslation(int id) {
    if (state != kIdle) return false;
    ++job_;
    if (delegate) delegate->downloadStart();
    translationId = id;
    surah = 0;
    state = kTranslation;
    missing_.clear();
    const bool builtIn =
        id == quran_tables::kBuiltInEnglishTranslation || id == quran_tables::kBuiltInIndonesianTranslation;
    if (!builtIn) {
        if (!ensureTranslationFolder(id)) {
            fail("no external storage", kStorageError);
            return false;
        }
        removeLeftTemporaries(external() + separator + kRootFolder + "/trans/" + std::to_string(id));
        while (gotoNextSurahTranslation()) missing_.push_back({surah, 0, -1});
    }
    if (missing_.empty()) ve::log("SIAP2 Manggil DOWNLOAD FINISH translation = %d", id);
    return requestMissing(kFinishTranslation);
}

void Downloader::cancelDownload() {
    state = kIdle;
    ++job_;  // the answers still coming belong to no job now
    cancelRequests();
    if (delegate) delegate->downloadCanceled();
}

void Downloader::cancelRequests() {
    if (requests_.empty()) return;
    for (auto& r : requests_) r->cancel();
    ve::HttpClient::getInstance().cancel(requests_.front().get());  // wakes the worker once
    requests_.clear();
}

void Downloader::finish(int kind) {
    state = kIdle;
    requests_.clear();
    if (kind == kFinishTranslation) {
        quran()->translationId = translationId;
        quran()->translationChosen = true;  // the reader asked for it
        quran()->saveAllSetting();
    }
    if (delegate) delegate->downloadFinish(kind);
}

void Downloader::fail(const std::string& why, const char* key) {
    state = kIdle;
    cancelRequests();
    statusText = "download failed";
    ve::log("downloadCallback Failed %s", why.c_str());
    if (delegate) delegate->downloadError(GlobalVariables::getString(key));
}

const char* Downloader::requestErrorOf(const std::string& url, const ve::HttpResponse* response) {
    // A file:// source is a folder on this computer: nothing went to the network.
    if (url.rfind("file://", 0) == 0) return kMissingError;
    const long code = response ? response->getResponseCode() : 0;
    if (code == 404 || code == 410) return kMissingError;
    if (code >= 300) return kServerError;
    return kNetworkError;
}

void Downloader::setStatus(std::string text) {
    statusText = std::move(text);
    ve::UserDefault::instance().setString("downloadmessage", statusText);
    // Flushed once per frame at most: a fast job reports many files in one frame, and
    // each flush of the store is a synced commit.
    if (!flushPending_) {
        flushPending_ = true;
        ve::main_thread::post([this] {
            flushPending_ = false;
            ve::UserDefault::instance().flush();
        });
    }
    if (delegate) delegate->downloadStatusChange(statusText);
}

// ---------------------------------------------------------------------------------
// Requests and answers

std::string Downloader::localPathOf(const MissingFile& f) {
    return state == kTranslation ? getTranslationFileName(translationId, f.surah)
                                 : getReciterFileName(reciter, f.surah, f.ayah);
}

std::string Downloader::urlOf(const MissingFile& f) {
    return state == kTranslation ? getTranslationUrl(translationId, f.surah) : getReciterUrl(reciter, f.surah, f.ayah);
}

bool Downloader::requestMissing(int finishKind) {
    filesDone_ = 0;
    filesNeeded_ = static_cast<int>(missing_.size());
    if (missing_.empty()) {
        finish(finishKind);
        return false;
    }
    current_ = 0;
    requests_.clear();
    const unsigned forJob = job_;
    for (std::size_t i = 0; i < missing_.size(); ++i) {
        auto request = ve::make<ve::HttpRequest>();
        request->setUrl(urlOf(missing_[i]));
        // The manager keeps itself alive (it is the requester) until each answer is in.
        request->setResponseCallback(this, [this, forJob, i](ve::HttpClient*, ve::HttpResponse* response) {
            downloadCallback(forJob, i, response);
        });
        if (!requests_.empty()) requests_.back()->setNext(request.get());
        requests_.push_back(request);
    }
    ve::HttpClient::getInstance().send(requests_.front().get());
    reportRequest();
    return true;
}

void Downloader::reportRequest() {
    const MissingFile& f = missing_[current_];
    surah = f.surah;
    ayah = f.ayah;
    fileIndex = f.listIndex >= 0 ? f.listIndex : 0;  // the list element (0 before the list)
    if (state == kTranslation) {
        setStatus(fillIn(GlobalVariables::getString("download_translation_progress"),
                         {{"{surah}", std::to_string(f.surah)}, {"{count}", "114"}}));
        return;
    }
    if (state == kReciterList) {
        ve::log("downloadingReciterFiles");
        ve::log("downloadingReciterFiles %s", urlOf(f).c_str());
    } else {
        ve::log("downloadingReciter");
        if (state == kReciterSurahs)
            ve::log("size : %ul", static_cast<unsigned>(ORV_Function::getAvailableDiskSpace()));
    }
    setStatus(fillIn(GlobalVariables::getString("download_audio_progress"),
                     {{"{surah}", surahNameOf(f.surah)},
                      {"{ayah}", std::to_string(f.ayah)},
                      {"{count}", std::to_string(ayahCountOf(f.surah))}}));
}

bool Downloader::storeBody(const std::string& path, ve::HttpResponse* response, bool recitation) {
    const std::vector<char>& body = response->getResponseData();
    const long long declared = response->getDeclaredLength();
    storageFailure_ = false;
    failureReason_ = recitation ? download_checks::recitationProblem(body, declared)
                                : download_checks::translationProblem(body, declared, ayahCountOf(missing_[current_].surah));
    if (failureReason_.empty()) {
        ve::log("Fullpath %s", path.c_str());
        // Written to a temporary file beside the target and renamed into place.
        if (path.empty() || !ve::FileUtils::instance().writeFile(path, body.data(), body.size())) {
            failureReason_ = "cannot write " + path;
            storageFailure_ = true;
            return false;
        }
        ve::log("file open for writing : %i", static_cast<int>(body.size()));
        ++filesDone_;
        return true;
    }
    return false;
}

void Downloader::downloadCallback(unsigned forJob, std::size_t index, ve::HttpResponse* response) {
    const bool ok = response->isSucceed();
    ve::log("downloadCallback response %d %s", static_cast<int>(response->getResponseCode()), ok ? "true" : "false");
    // An answer of a cancelled job, or one after a failure of the same job: dropped.
    if (forJob != job_ || state == kIdle || index != current_) return;
    if (!ok) {
        fail(response->getErrorBuffer(), requestErrorOf(urlOf(missing_[index]), response));
        return;
    }
    const MissingFile f = missing_[index];
    if (state == kTranslation) ensureTranslationFolder(translationId);
    else ensureReciterFolder();
    if (!storeBody(localPathOf(f), response, state != kTranslation)) {
        fail(failureReason_, storageFailure_ ? kStorageError : kAnswerError);
        return;
    }
    if (state != kTranslation) ve::log("downloadStatus 2 %d", state);
    if (state == kBismillahFirst) state = kReciterList;  // the bismillah is in: the list follows
    if (++current_ < missing_.size()) {
        reportRequest();
        return;
    }
    finish(state == kTranslation ? kFinishTranslation : state == kReciterList ? kFinishList : kFinishSurahs);
}

// ---------------------------------------------------------------------------------
// The host's own download reports

void Downloader::fileDownloadFailed(std::string message) {
    ve::log("fileDownloadFailed");
    fail(message, kNetworkError);
}

void Downloader::fileDownloadProgress(std::string) {}

void Downloader::fileDownloadFinished(std::string message) { ve::log("fileDownloadFinished %d", state); }
