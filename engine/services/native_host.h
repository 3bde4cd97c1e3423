#pragma once
// The platform host, seen from the program: static methods of host classes called by
// class path, method name and platform signature ("(Ljava/lang/String;)Z"), and the
// native methods through which the host answers. The desktop host (host/) and the
// recording host for tests implement NativeHost; the application's bridge
// implements NativeMethods. Both are installed by the program's entry point.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ve {

// A value crossing the bridge: nothing (a void result), a boolean ("Z"), an integer
// ("I"), a long ("J"), a float ("F") or a text ("Ljava/lang/String;").
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, float, std::string>;

class NativeHost {
public:
    virtual ~NativeHost() = default;
    // Calls the static method; nothing when the class or the method (with that
    // signature) does not exist. Main thread only.
    virtual std::optional<HostValue> callStaticMethod(const std::string& className, const std::string& method,
                                                      const std::string& signature,
                                                      const std::vector<HostValue>& args) = 0;
    // Once per frame with the frame's seconds: the host's timed answers.
    virtual void update(double dt) { (void)dt; }
    // Seconds until update has something timed to do (a window that draws only changes
    // sleeps no longer); infinity: nothing timed is waiting.
    virtual double secondsToNextUpdate() const { return std::numeric_limits<double>::infinity(); }
};

// The host's way back: the native methods its bridge class declares. Called on the
// main thread; each acts at once.
class NativeMethods {
public:
    virtual ~NativeMethods() = default;
    virtual void socialResponse(int code, const std::string& message) = 0;
    virtual void standardDelegateResponse(int code, const std::string& first, const std::string& second) = 0;
    virtual void multiplayerDelegateResponse(int code, const std::string& first, const std::string& second) = 0;
    virtual void nativeSaveToUserDefaultInteger(const std::string& key, int value) = 0;
};

// The installed host and native methods (null until installed; not owned).
void setNativeHost(NativeHost* host);
NativeHost* nativeHost();
void setNativeMethods(NativeMethods* methods);
NativeMethods* nativeMethods();

// Class paths of the host's bridge class and activity class: the settings
// "host.bridge_class" and "host.activity_class".
std::string hostBridgeClass();
std::string hostActivityClass();
void defineHostClassSettings();

}  // namespace ve
