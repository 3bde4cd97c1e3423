#include "orvlib/ORV_Bridge.h"

#include "engine/base/log.h"
#include "engine/services/user_default.h"

namespace {
ORV_Bridge* g_bridge = nullptr;
const char* const kStringToString = "(Ljava/lang/String;)Ljava/lang/String;";
const char* const kStringToVoid = "(Ljava/lang/String;)V";
}  // namespace

ORVLib_Delegate::~ORVLib_Delegate() { ORV_Bridge::delegateDestroyed(this); }

ORV_Bridge::ORV_Bridge() { ve::setNativeMethods(this); }

ORV_Bridge* ORV_Bridge::getInstance() {
    if (!g_bridge) g_bridge = new ORV_Bridge();  // lives for the process
    return g_bridge;
}

ORV_Bridge* ORV_Bridge::existing() { return g_bridge; }

std::optional<ve::HostValue> ORV_Bridge::callHost(const std::string& className, const std::string& method,
                                                  const std::string& signature,
                                                  const std::vector<ve::HostValue>& args) {
    ve::NativeHost* host = ve::nativeHost();
    std::optional<ve::HostValue> result;
    if (host) result = host->callStaticMethod(className, method, signature, args);
    if (!result) ve::log("Host method not found: %s.%s %s", className.c_str(), method.c_str(), signature.c_str());
    return result;
}

void ORV_Bridge::callBridgeVoid(const std::string& method, const std::string& signature,
                                const std::vector<ve::HostValue>& args) {
    callHost(ve::hostBridgeClass(), method, signature, args);
}

std::string ORV_Bridge::callNativeFunction(std::string message, ORVLib_Delegate* delegate) {
    current_ = delegate;
    auto reply = callHost(ve::hostBridgeClass(), "callNativeFunction", kStringToString, {message});
    if (reply)
        if (auto* text = std::get_if<std::string>(&*reply)) return *text;
    return {};
}

void ORV_Bridge::vibrate(float seconds) { callBridgeVoid("vibrate", "(F)V", {seconds}); }

void ORV_Bridge::openUrl(std::string url) { callBridgeVoid("openUrl", kStringToVoid, {url}); }

void ORV_Bridge::shareToFacebook(std::string message, std::string name, std::string caption, std::string desc,
                                 std::string url, std::string pictureUrl, SocialDelegate* delegate) {
    social_ = delegate;
    callBridgeVoid("shareToFacebook",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                   "Ljava/lang/String;)V",
                   {message, name, caption, desc, url, pictureUrl});
}

void ORV_Bridge::shareToTwitter(std::string message, SocialDelegate* delegate) {
    social_ = delegate;
    callBridgeVoid("shareToTwitter", kStringToVoid, {message});
}

void ORV_Bridge::sharePhotoToFacebook(std::string message, std::string path, SocialDelegate* delegate) {
    social_ = delegate;
    callBridgeVoid("sharePhotoToFacebook", "(Ljava/lang/String;Ljava/lang/String;)V", {message, path});
}

void ORV_Bridge::sharePhotoToTwitter(std::string message, std::string path, SocialDelegate* delegate) {
    social_ = delegate;
    callBridgeVoid("sharePhotoToTwitter", "(Ljava/lang/String;Ljava/lang/String;)V", {message, path});
}

void ORV_Bridge::registerMultiplayerDelegate(StandardDelegate* delegate) { multiplayer_ = delegate; }

namespace {
void dispatch(ORVLib_Delegate* delegate, int code, const std::string& first, const std::string& second) {
    if (!delegate) return;
    bool success = code != 0;
    if (auto* d = dynamic_cast<StandardDelegate*>(delegate)) {
        if (success) d->standardSuccessed(first, second, code);
        else d->standardFailed(first, second, code);
    } else if (auto* s = dynamic_cast<SocialDelegate*>(delegate)) {
        if (success) s->socialSuccessed(first, 0);
        else s->socialFailed(first, 0);
    } else if (auto* f = dynamic_cast<FileDownloadDelegate*>(delegate)) {
        if (!success) f->fileDownloadFailed(first);
        else if (second == "progress") f->fileDownloadProgress(first);
        else f->fileDownloadFinished(first);
    }
}
}  // namespace

void ORV_Bridge::standardCallbackResponse(int code, std::string first, std::string second) {
    dispatch(current_, code, first, second);
}

void ORV_Bridge::multiPlayerResponse(int code, std::string first, std::string second) {
    dispatch(multiplayer_, code, first, second);
}

void ORV_Bridge::socialResponse(int code, const std::string& message) {
    if (!social_) return;
    if (code != 0) social_->socialSuccessed(message, 0);
    else social_->socialFailed(message, 0);
}

void ORV_Bridge::standardDelegateResponse(int code, const std::string& first, const std::string& second) {
    standardCallbackResponse(code, first, second);
}

void ORV_Bridge::multiplayerDelegateResponse(int code, const std::string& first, const std::string& second) {
    multiPlayerResponse(code, first, second);
}

void ORV_Bridge::nativeSaveToUserDefaultInteger(const std::string& key, int value) {
    auto& store = ve::UserDefault::instance();
    store.setInteger(key, value);
    store.flush();
    if (storedInteger_) storedInteger_(key, value);
}

void ORV_Bridge::delegateDestroyed(ORVLib_Delegate* delegate) {
    ORV_Bridge* b = existing();
    if (!b || !delegate) return;
    if (b->current_ == delegate) b->current_ = nullptr;
    if (b->social_ && static_cast<ORVLib_Delegate*>(b->social_) == delegate) b->social_ = nullptr;
    if (b->multiplayer_ && static_cast<ORVLib_Delegate*>(b->multiplayer_) == delegate) b->multiplayer_ = nullptr;
}
