#pragma once
// The recitations of the prayers and hadith: one GET per request from the collection
// server (setting "download.collection_base", + "rizavedoz/" or "hadith/" + file name),
// written into the external folder "ORV_RizAvedoz". The answer is reported to one
// delegate, the menu or the detail screen, whichever registered last.
//
// A body reaches its file only whole: it is written through a temporary file beside
// the target (FileUtils::writeFile) when it is complete and an MP3 (core/DownloadChecks.h); a cut
// body, an error status, a web page or a stalled answer takes the failure path and
// leaves no file. Requests run in parallel, each written under the file it asked for;
// cancelling only tells the delegate (the request's answer is still written).
#include <string>

#include "engine/base/ref.h"
#include "orvlib/ORVLib_Delegate.h"

namespace ve {
class HttpClient;
class HttpResponse;
class Layer;
}  // namespace ve

class KD_DownloaderDelegate {
public:
    virtual ~KD_DownloaderDelegate() = default;
    virtual void downloadStart() {}
    virtual void downloadStatusChange(std::string status) {}
    virtual void downloadError(std::string message) {}
    virtual void downloadCanceled() {}
    virtual void downloadFinish(int code) {}
};

class KD_Downloader : public ve::Ref, public FileDownloadDelegate {
public:
    // The message every failed download reports.
    static constexpr const char* kFailureMessage = "Please check your internet connection.";

    static KD_Downloader* getInstance();

    // Requests the recitation of the row of `currentList` at index. False (and nothing
    // sent) when the collection has no recitation there or no server is configured;
    // with no server the user is told which setting to set.
    bool downloadingReciter(int index);
    // Whether a recitation server is configured; when none is, a toast on the layer
    // tells the user which setting names one.
    static bool serverConfigured(ve::Layer* toastLayer);
    // The toast's text: the setting to give and the settings file it goes in.
    static std::string noServerText(const std::string& setting);
    // Tells the delegate the download was cancelled; the request is not withdrawn.
    void cancelDownload();
    // Writes a complete MP3 answer to the external folder under `requestedFile`.
    void downloadCallback(ve::HttpClient* client, ve::HttpResponse* response, const std::string& requestedFile);

    void fileDownloadFailed(std::string message) override;
    void fileDownloadProgress(std::string message) override {}
    void fileDownloadFinished(std::string message) override;

    // The server address of a recitation ("" without a configured server).
    static std::string urlFor(int contentKind, const std::string& file);
    // Requests sent and not yet answered.
    int requestsInFlight() const { return inFlight_; }

    KD_DownloaderDelegate* delegate = nullptr;  // not owned

private:
    KD_Downloader() = default;
    void reportError();
    int inFlight_ = 0;
};
