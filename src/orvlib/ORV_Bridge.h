#pragma once
// The application object's side of the host bridge: the calls that forward to the
// host's bridge class, the three delegate slots, and the native entry points through
// which the host answers (installed as the engine's NativeMethods by getInstance()).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/native_host.h"
#include "orvlib/ORVLib_Delegate.h"

class ORV_Bridge : public ve::NativeMethods {
public:
    static ORV_Bridge* getInstance();

    // Stores the delegate (null included) in the current slot, sends the message
    // through the host's "callNativeFunction" and returns its reply; the empty text
    // when the host has no such method.
    std::string callNativeFunction(std::string message, ORVLib_Delegate* delegate);
    void vibrate(float seconds);
    void openUrl(std::string url);
    // The direct share calls set the social slot first.
    void shareToFacebook(std::string message, std::string name, std::string caption, std::string desc,
                         std::string url, std::string pictureUrl, SocialDelegate* delegate);
    void shareToTwitter(std::string message, SocialDelegate* delegate);
    void sharePhotoToFacebook(std::string message, std::string path, SocialDelegate* delegate);
    void sharePhotoToTwitter(std::string message, std::string path, SocialDelegate* delegate);
    void registerMultiplayerDelegate(StandardDelegate* delegate);

    // Answers to the current and the multiplayer slot: the success callback when
    // code is non-zero, the failure callback when it is 0; nothing when the slot is
    // empty. A FileDownloadDelegate hears fileDownloadFinished(first) (or
    // fileDownloadProgress(first) when second is "progress") and fileDownloadFailed(first).
    void standardCallbackResponse(int code, std::string first, std::string second);
    void multiPlayerResponse(int code, std::string first, std::string second);

    // Native entry points of the host's bridge class.
    void socialResponse(int code, const std::string& message) override;
    void standardDelegateResponse(int code, const std::string& first, const std::string& second) override;
    void multiplayerDelegateResponse(int code, const std::string& first, const std::string& second) override;
    void nativeSaveToUserDefaultInteger(const std::string& key, int value) override;

    // Told (after the store is written and flushed) of each integer the host stores, so
    // that the program can act on a value that changes while it runs. Empty to remove.
    void setStoredIntegerListener(std::function<void(const std::string& key, int value)> listener) {
        storedInteger_ = std::move(listener);
    }

    ORVLib_Delegate* getCurrentDelegate() const { return current_; }
    SocialDelegate* getSocialDelegate() const { return social_; }
    StandardDelegate* getMultiplayerDelegate() const { return multiplayer_; }

    // A delegate going away leaves every slot that holds it (its destructor calls this).
    static void delegateDestroyed(ORVLib_Delegate* delegate);

    // A static method of a host class; nothing (and one log line) when the host
    // lacks it or no host is installed.
    static std::optional<ve::HostValue> callHost(const std::string& className, const std::string& method,
                                                 const std::string& signature, const std::vector<ve::HostValue>& args);

private:
    ORV_Bridge();
    static ORV_Bridge* existing();
    void callBridgeVoid(const std::string& method, const std::string& signature, const std::vector<ve::HostValue>& args);

    ORVLib_Delegate* current_ = nullptr;
    SocialDelegate* social_ = nullptr;
    StandardDelegate* multiplayer_ = nullptr;
    std::function<void(const std::string&, int)> storedInteger_;
};
