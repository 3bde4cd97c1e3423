#pragma once
// The host of tests: keeps every call and message the program makes and answers from
// a script. Unscripted methods exist and answer their return type's empty value
// ("", 0, false or nothing); methods marked missing do not exist. Timed scripts run
// in update(dt), as a device's answers would arrive.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/native_host.h"

namespace host {

class RecordingHost : public ve::NativeHost {
public:
    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        std::vector<ve::HostValue> args;
    };

    RecordingHost();  // installs itself as the program's host
    ~RecordingHost() override;  // puts the previous host back

    std::optional<ve::HostValue> callStaticMethod(const std::string& className, const std::string& method,
                                                  const std::string& signature,
                                                  const std::vector<ve::HostValue>& args) override;
    void update(double dt) override;

    // Scripts.
    void answer(const std::string& method, ve::HostValue value);
    void answerWith(const std::string& method, std::function<ve::HostValue(const Call&)> answer);
    void missing(const std::string& method);
    // The reply to the action of that name on the action channel.
    void reply(const std::string& action, std::string text);
    // Runs after `seconds` of update() time (the host writing the store, answering).
    void after(double seconds, std::function<void()> event);

    // What the program did.
    const std::vector<Call>& calls() const { return calls_; }
    std::vector<const Call*> callsOf(const std::string& method) const;
    // The texts sent on the action channel, in order.
    std::vector<std::string> messages() const;
    void clear();

    // The host's way back, through the installed native methods.
    static void respondStandard(int code, const std::string& first, const std::string& second);
    static void respondSocial(int code, const std::string& message);
    static void respondMultiplayer(int code, const std::string& first, const std::string& second);
    static void saveInteger(const std::string& key, int value);

private:
    std::vector<Call> calls_;
    std::map<std::string, std::function<ve::HostValue(const Call&)>> answers_;
    std::map<std::string, std::string> replies_;
    std::set<std::string> missing_;
    struct Timed {
        double at;
        std::function<void()> event;
    };
    std::vector<Timed> timed_;
    double clock_ = 0;
    ve::NativeHost* previous_ = nullptr;
};

}  // namespace host
