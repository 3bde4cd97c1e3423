#include "orvlib/ORV_FileUtils.h"

#include <climits>
#include <deque>

#include "engine/base/main_thread.h"
#include "orvlib/ORV_Bridge.h"

namespace {

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// Texts handed out by the generic string calls; emptied by the next frame's hand-over
// of main-thread work, so each stays valid for the rest of the frame it was made in.
std::deque<std::string>& frameTexts() {
    static std::deque<std::string> texts;
    return texts;
}

const char* keepForFrame(std::string s) {
    auto& texts = frameTexts();
    if (texts.empty()) ve::main_thread::post([] { frameTexts().clear(); });
    texts.push_back(std::move(s));
    return texts.back().c_str();
}

std::optional<ve::HostValue> bridgeCall(const char* method, const char* signature, std::vector<ve::HostValue> args) {
    return ORV_Bridge::callHost(ve::hostBridgeClass(), method, signature, args);
}

bool asBool(const std::optional<ve::HostValue>& v) {
    if (v)
        if (auto* b = std::get_if<bool>(&*v)) return *b;
    return false;
}

int asInt(const std::optional<ve::HostValue>& v) {
    if (!v) return 0;
    if (auto* i = std::get_if<int32_t>(&*v)) return *i;
    if (auto* l = std::get_if<int64_t>(&*v)) return *l > INT_MAX ? INT_MAX : *l < INT_MIN ? INT_MIN : static_cast<int>(*l);
    return 0;
}

const char* asFrameText(const std::optional<ve::HostValue>& v) {
    if (!v) return nullptr;
    if (auto* s = std::get_if<std::string>(&*v)) return keepForFrame(*s);
    return keepForFrame("");
}

}  // namespace

std::string ORV_FileUtils::getWriteablePathExternal() {
    auto v = bridgeCall("getWritablePathNewJNI", "()Ljava/lang/String;", {});
    std::string path;
    if (v)
        if (auto* s = std::get_if<std::string>(&*v)) path = *s;
    return path.empty() ? path : path + "/";
}

bool ORV_FileUtils::createDirectoryInPath(const char* dir) {
    return asBool(bridgeCall("createDirectoryJNI", "(Ljava/lang/String;)Z", {text(dir)}));
}

bool ORV_FileUtils::isFileExist(const char* path) {
    return asBool(bridgeCall("isFileExistJNI", "(Ljava/lang/String;)Z", {text(path)}));
}

int ORV_FileUtils::getFileCountInFolder(const char* dir) {
    return asInt(bridgeCall("getFileCountInFolderJNI", "(Ljava/lang/String;)I", {text(dir)}));
}

bool ORV_FileUtils::deleteFolder(const char* dir) {
    return asBool(bridgeCall("deleteFoderJNI", "(Ljava/lang/String;)Z", {text(dir)}));
}

int ORV_FileUtils::getAvailableDiskspace() {
    return asInt(bridgeCall("getAvailableDiskSpaceJNI", "()J", {}));
}

const char* ORV_FileUtils::getStringJava(const char* className, const char* methodName) {
    return asFrameText(ORV_Bridge::callHost(text(className), text(methodName), "()Ljava/lang/String;", {}));
}

int ORV_FileUtils::getIntegerJava(const char* className, const char* methodName) {
    return asInt(ORV_Bridge::callHost(text(className), text(methodName), "()I", {}));
}

const char* ORV_FileUtils::getStringWithParamJava(const char* className, const char* methodName, const char* param) {
    return asFrameText(ORV_Bridge::callHost(text(className), text(methodName), "(Ljava/lang/String;)Ljava/lang/String;",
                                            {text(param)}));
}

int ORV_FileUtils::getIntegerWithParamJava(const char* className, const char* methodName, const char* param) {
    return asInt(ORV_Bridge::callHost(text(className), text(methodName), "(Ljava/lang/String;)I", {text(param)}));
}
