#include "collections/KD_Downloader.h"

#include "collections/KD_GlobalVariables.h"
#include "core/DialogUtils.h"
#include "core/DownloadChecks.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/scene/layer.h"
#include "engine/services/audio/duration.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/http_client.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Function.h"

using namespace ve;

namespace {

const char* const kFolder = "ORV_RizAvedoz";

}  // namespace

KD_Downloader* KD_Downloader::getInstance() {
    static KD_Downloader* instance = new KD_Downloader();  // lives for the process
    return instance;
}

std::string KD_Downloader::urlFor(int contentKind, const std::string& file) {
    std::string base = AppSettings::collectionBase();
    if (base.empty() || file.empty()) return {};
    if (base.back() != '/') base += '/';
    return base + (contentKind == 0 ? "rizavedoz/" : "hadith/") + file;
}

std::string KD_Downloader::noServerText(const std::string& setting) {
    // The file the settings are read from: the one loaded, else where it would be.
    std::string file = ve::Config::instance().loadedFile();
    if (file.empty()) file = ve::Config::defaultFilePath();
    return ORV_Function::replace(
        ORV_Function::replace(GlobalVariables::getString("no_recitation_server"), "{setting}", setting), "{file}", file);
}

bool KD_Downloader::serverConfigured(Layer* toastLayer) {
    if (!AppSettings::collectionBase().empty()) return true;
    DialogUtils::getInstance()->showToast(toastLayer, 3, GlobalVariables::getInstance()->fontName,
                                          noServerText("download.collection_base"),
                                          26);
    return false;
}

bool KD_Downloader::downloadingReciter(int index) {
    const int kind = GlobalVariables::getInstance()->contentKind;
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    const std::string file = kind != 0 ? catalog->getHadithFilename(index, false) : catalog->getDoaFilename(index, false);
    if (kind == 2 || file.empty()) return false;
    const std::string url = urlFor(kind, file);
    if (url.empty()) {
        log("downloadingReciter: no recitation server (download.collection_base)");
        return false;
    }
    log("downloadingReciter %s", url.c_str());
    auto* request = makeAutoreleased<HttpRequest>();
    request->setUrl(url);
    request->setTag(file);
    // The request holds the downloader while it is out.
    request->setResponseCallback(this, [this, file](HttpClient* client, HttpResponse* response) {
        downloadCallback(client, response, file);
    });
    ++inFlight_;
    HttpClient::getInstance().send(request);
    return true;
}

void KD_Downloader::cancelDownload() {
    if (delegate) delegate->downloadCanceled();
}

void KD_Downloader::downloadCallback(HttpClient*, HttpResponse* response, const std::string& requestedFile) {
    if (inFlight_ > 0) --inFlight_;
    const bool succeed = response && response->isSucceed();
    const long status = response ? response->getResponseCode() : 0;
    log("downloadCallback response %ld %s", status, succeed ? "true" : "false");
    const std::string problem =
        succeed ? download_checks::recitationProblem(response->getResponseData(), response->getDeclaredLength()) : "";
    if (!succeed || status != 200 || !problem.empty()) {
        log("download failed");
        log("downloadCallback Failed %s", response ? (succeed ? problem.c_str() : response->getErrorBuffer().c_str()) : "no answer");
        reportError();
        return;
    }
    ORV_Function::createDirectoryInPath(kFolder);
    const std::string target = KD_GlobalVariables::recitationPath(requestedFile);
    log("FUll Path : %s", target.c_str());
    log("fileName : %s", requestedFile.c_str());
    const std::vector<char>& body = response->getResponseData();
    if (target.empty() || !FileUtils::instance().writeFile(target, body.data(), body.size())) {
        log("downloadCallback Failed cannot write %s", target.c_str());
        reportError();
        return;
    }
    log("file open for writing : %i", static_cast<int>(body.size()));
    if (delegate) delegate->downloadFinish(0);
}

void KD_Downloader::reportError() {
    if (delegate) delegate->downloadError(kFailureMessage);
}

void KD_Downloader::fileDownloadFinished(std::string message) {
    log("fileDownloadFinished %s", message.c_str());
    if (delegate) delegate->downloadFinish(0);
}

void KD_Downloader::fileDownloadFailed(std::string message) {
    log("fileDownloadFailed");
    log("download failed");
    log("downloadCallback Failed %s", message.c_str());
    reportError();
}
