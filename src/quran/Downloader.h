#pragma once
// Downloader: fetches the ayah recitations and the downloadable translations into the
// host's external storage folder, one file after another, and names the local file of
// any recitation for playback.
//
// Local files (W is the host's external writable folder, without a trailing "/"):
//   recitation   W/Qirvano/reciter/<reciter folder>/SSSAAA.mp3
//   translation  W/Qirvano/trans/<id>/SSS.dat
// Remote files (the bases are the settings download.recitation_base and
// download.translation_base):
//   recitation   <recitation base><reciter folder>/SSSAAA.mp3
//   translation  <translation base><id - 1>/SSS.dat   (the server's folders count from 0)
//
// Jobs: a surah (or every surah), a list of ayahs with the bismillah (1:1) before it,
// or a translation's 114 surahs. Every job skips the files already present, so a job
// started again after a failure or a cancel resumes at the first missing file. Only
// one job runs at a time; its missing files are requested one after another over one
// kept-alive connection (a chain of requests that the HTTP client's worker sends
// without waiting a frame between them); every report goes to one delegate (the
// reader) on the main thread.
//
// A file counts as present only when it was written whole: each answer is checked
// (complete, not empty, a recitation starting like an MP3) and written to a temporary
// file beside the target that is renamed into place; anything else ends the job as a
// failure and leaves no file behind.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/array.h"
#include "engine/base/ref.h"
#include "engine/services/http_client.h"
#include "orvlib/ORVLib_Delegate.h"

struct NewAyat;
namespace ve {
class Layer;
}  // namespace ve

// One element of a list download.
class ReciterSurahAyyah : public ve::Ref {
public:
    ReciterSurahAyyah(int surah, int ayah) : surah(surah), ayah(ayah) {}
    int surah = 0;
    int ayah = 0;
};

// Receives the downloader's reports; every operation does nothing unless overridden.
// The downloader is idle again before downloadFinish and downloadError are called,
// so a delegate may start the next job from inside them.
class DownloaderDelegate {
public:
    virtual ~DownloaderDelegate() = default;
    virtual void downloadStart() {}                           // a job was accepted
    virtual void downloadStatusChange(std::string text) {}    // a file was requested; text = statusText
    virtual void downloadError(std::string text) {}           // the job ended on a failure
    virtual void downloadCanceled() {}                        // cancelDownload was called
    virtual void downloadFinish(int kind) {}                  // every file present: kFinish...
};

class Downloader : public ve::Ref, public FileDownloadDelegate {
public:
    // Values of `state`.
    enum State {
        kIdle = 0,
        kReciterSurahs = 1,    // recitation of a surah, or of surahs 1..114
        kTranslation = 2,      // a translation's surah files
        kReciterList = 3,      // recitation of a list of ayahs
        kBismillahFirst = 4,   // the bismillah, before the list of state 3
    };
    // Values passed to downloadFinish.
    enum FinishKind { kFinishSurahs = 1, kFinishTranslation = 2, kFinishList = 3 };

    // The string keys of downloadError's texts, one per cause: no answer from a web
    // server; a source that does not hold the file (a 404, or a file:// tree without it);
    // another error status; an answer that is not the file asked for (a web page, a cut
    // body); a file that could not be saved (no external folder, a full disk).
    static constexpr const char* kNetworkError = "download_error_network";
    static constexpr const char* kMissingError = "download_error_missing";
    static constexpr const char* kServerError = "download_error_server";
    static constexpr const char* kAnswerError = "download_error_answer";
    static constexpr const char* kStorageError = "download_error_storage";

    static Downloader* getInstance();

    // The translations the configured source offers: its index, download.translation_base
    // + "index.txt", lists its folders one a line (folder = catalogue id − 1). `done` runs
    // on the main thread with the catalogue ids listed (built-in ones left out), or with
    // the string key of the failure's text and no ids. A lookup started while another
    // runs replaces it; forgetTranslationLookup() drops the one running.
    using TranslationLookup = std::function<void(std::set<int> ids, const char* errorKey)>;
    void findOfferedTranslations(TranslationLookup done);
    void forgetTranslationLookup();
    static std::set<int> parseTranslationIndex(const std::string& text);
    static constexpr const char* kTranslationIndex = "index.txt";

    // Local path of a recitation: W/Qirvano/reciter/<folder>/SSSAAA.mp3. Empty when the
    // host gives no external folder or the reciter is not in the catalogue.
    std::string getReciterFileName(int reciter, int surah, int ayah);
    // Local path of a translation surah: W/Qirvano/trans/<id>/SSS.dat (empty without W).
    std::string getTranslationFileName(int id, int surah);
    // The addresses the files are fetched from.
    std::string getReciterUrl(int reciter, int surah, int ayah);
    std::string getTranslationUrl(int id, int surah);

    // The bismillah (1:1) of the reciter is present.
    bool checkBismillahAlreadyDownloaded(int reciter);
    // Every ayah file of the surah is present (the bismillah is not needed).
    bool checkReciterFileAvailable(int reciter, int surah);
    // Every ayah of the list and the bismillah are present; stops at the first missing.
    bool checkReciterFileAvailable(int reciter, const std::vector<NewAyat*>& ayahs);
    bool checkReciterFileAvailable(ve::Layer* layer, int reciter, const std::vector<NewAyat*>& ayahs);
    // True for the built-in translations 27 and 40 (no file is looked at); otherwise the
    // folder is made when missing and the answer is whether surahs 1..114 are present.
    bool checkTranslationFileAvailable(int id);

    // Each returns true when a request was sent; false when a job is running (refused
    // silently), when nothing was missing (downloadFinish has been reported) or when the
    // job failed at once (downloadError has been reported).
    bool startDownloadReciter(int reciter, int surah);  // surah -1: every surah 1..114
    bool startDownloadReciterByArray(int reciter, const std::vector<NewAyat*>& ayahs);
    bool startDownloadTranslation(int id);
    // Ends the job at once (state 0) and reports downloadCanceled. The files already
    // written stay; the answer of the request in flight is dropped when it comes.
    void cancelDownload();

    bool isBusy() const { return state != kIdle; }
    // Progress of the current (or last) job: files written out of the files that were
    // missing when it was accepted. getProgress() is done / needed, 1 when none needed.
    int getFilesDone() const { return filesDone_; }
    int getFilesNeeded() const { return filesNeeded_; }
    float getProgress() const;

    // Host download reports (the host's own download action, which the reader never
    // sends): a failure ends the job; progress and completion are only logged.
    void fileDownloadFailed(std::string message) override;
    void fileDownloadProgress(std::string message) override;
    void fileDownloadFinished(std::string message) override;

    // Fields in the order the reader knows them.
    DownloaderDelegate* delegate = nullptr;  // not owned; the reader clears it when it closes
    int state = kIdle;
    int translationId = 0;
    int reciter = 0;
    int surah = 0;
    int fileIndex = 0;
    bool allSurahs = false;
    int ayah = 0;
    std::string statusText;
    ve::Array<ReciterSurahAyyah> files;
    std::string separator = "/";

private:
    // A missing file of the job: a surah's ayah, a list element (listIndex) or, with
    // ayah 0, a translation surah.
    struct MissingFile {
        int surah = 0;
        int ayah = 0;
        int listIndex = -1;
    };

    Downloader() = default;

    // The external folder without its trailing "/" (empty when the host gives none).
    std::string external() const;
    std::string reciterFolder(int reciter) const;
    // W/Qirvano/reciter/<folder> of a reciter; empty without W or such a reciter.
    std::string reciterFolderPath(int reciter);
    bool ensureReciterFolder();
    bool ensureTranslationFolder(int id);
    // The recitation of (surah, ayah) is in the reciter folder (asked of the host).
    bool presentIn(const std::string& folder, int surah, int ayah);

    bool gotoNextAyyahReciter();
    bool gotoNextFilesReciter();
    bool gotoNextSurahTranslation();

    // Requests the job's missing files as one chain (one after another on one
    // connection, without waiting a frame between them) and reports the first; true
    // when sent. With nothing missing the job finishes at once with finishKind.
    bool requestMissing(int finishKind);
    // Points the job's fields at missing_[current_], logs and reports its request.
    void reportRequest();
    std::string localPathOf(const MissingFile& f);
    std::string urlOf(const MissingFile& f);
    void downloadCallback(unsigned job, std::size_t index, ve::HttpResponse* response);
    // Writes a checked answer body to `path`; false (reason in failureReason_) when it is
    // not a sound file or cannot be written.
    bool storeBody(const std::string& path, ve::HttpResponse* response, bool recitation);
    void cancelRequests();
    // Ends the job; `key` names the text the delegate gets.
    void fail(const std::string& why, const char* key);
    TranslationLookup lookupDone_;
    ve::RefPtr<ve::HttpRequest> lookupRequest_;
    // The text key of a failed request.
    static const char* requestErrorOf(const std::string& url, const ve::HttpResponse* response);
    void finish(int kind);
    void setStatus(std::string text);

    unsigned job_ = 0;  // numbers the jobs, so that a cancelled job's answer is dropped
    std::vector<MissingFile> missing_;
    std::size_t current_ = 0;  // index in missing_ of the file being fetched
    std::vector<ve::RefPtr<ve::HttpRequest>> requests_;
    int filesDone_ = 0;
    int filesNeeded_ = 0;
    std::string failureReason_;
    bool storageFailure_ = false;
    bool flushPending_ = false;  // a flush of the store is queued for the next frame
};
