#include "host/recording_host.h"

#include <rapidjson/document.h>

#include <algorithm>

namespace host {

namespace {

// The empty value of a signature's return type: "...)Z" false, ")I" 0, ")J" 0,
// ")F" 0, ")Ljava/lang/String;" "", ")V" nothing.
ve::HostValue emptyResult(const std::string& signature) {
    auto close = signature.rfind(')');
    std::string r = close == std::string::npos ? "V" : signature.substr(close + 1);
    if (r == "Z") return false;
    if (r == "I") return int32_t{0};
    if (r == "J") return int64_t{0};
    if (r == "F") return 0.0f;
    if (!r.empty() && r[0] == 'L') return std::string();
    return {};
}

std::string actionOf(const std::string& message) {
    rapidjson::Document doc;
    doc.Parse(message.c_str(), message.size());
    if (doc.HasParseError() || !doc.IsObject()) return {};
    auto m = doc.FindMember("action");
    return m != doc.MemberEnd() && m->value.IsString() ? m->value.GetString() : "";
}

}  // namespace

RecordingHost::RecordingHost() : previous_(ve::nativeHost()) { ve::setNativeHost(this); }

RecordingHost::~RecordingHost() {
    if (ve::nativeHost() == this) ve::setNativeHost(previous_);
}

std::optional<ve::HostValue> RecordingHost::callStaticMethod(const std::string& className, const std::string& method,
                                                             const std::string& signature,
                                                             const std::vector<ve::HostValue>& args) {
    calls_.push_back({className, method, signature, args});
    const Call& call = calls_.back();
    if (missing_.count(method)) return std::nullopt;
    if (method == "callNativeFunction" && !args.empty()) {
        if (auto* text = std::get_if<std::string>(&args[0])) {
            auto r = replies_.find(actionOf(*text));
            if (r != replies_.end()) return ve::HostValue(r->second);
        }
    }
    auto a = answers_.find(method);
    if (a != answers_.end()) return a->second(call);
    return emptyResult(signature);
}

void RecordingHost::update(double dt) {
    clock_ += dt;
    while (true) {
        auto due = std::find_if(timed_.begin(), timed_.end(), [&](const Timed& t) { return t.at <= clock_; });
        if (due == timed_.end()) break;
        auto event = std::move(due->event);
        timed_.erase(due);
        event();
    }
}

void RecordingHost::answer(const std::string& method, ve::HostValue value) {
    answers_[method] = [value](const Call&) { return value; };
    missing_.erase(method);
}

void RecordingHost::answerWith(const std::string& method, std::function<ve::HostValue(const Call&)> answer) {
    answers_[method] = std::move(answer);
    missing_.erase(method);
}

void RecordingHost::missing(const std::string& method) { missing_.insert(method); }
void RecordingHost::reply(const std::string& action, std::string text) { replies_[action] = std::move(text); }
void RecordingHost::after(double seconds, std::function<void()> event) { timed_.push_back({clock_ + seconds, std::move(event)}); }

std::vector<const RecordingHost::Call*> RecordingHost::callsOf(const std::string& method) const {
    std::vector<const Call*> out;
    for (auto& c : calls_)
        if (c.method == method) out.push_back(&c);
    return out;
}

std::vector<std::string> RecordingHost::messages() const {
    std::vector<std::string> out;
    for (auto* c : callsOf("callNativeFunction"))
        if (!c->args.empty())
            if (auto* text = std::get_if<std::string>(&c->args[0])) out.push_back(*text);
    return out;
}

void RecordingHost::clear() { calls_.clear(); }

void RecordingHost::respondStandard(int code, const std::string& first, const std::string& second) {
    if (auto* m = ve::nativeMethods()) m->standardDelegateResponse(code, first, second);
}

void RecordingHost::respondSocial(int code, const std::string& message) {
    if (auto* m = ve::nativeMethods()) m->socialResponse(code, message);
}

void RecordingHost::respondMultiplayer(int code, const std::string& first, const std::string& second) {
    if (auto* m = ve::nativeMethods()) m->multiplayerDelegateResponse(code, first, second);
}

void RecordingHost::saveInteger(const std::string& key, int value) {
    if (auto* m = ve::nativeMethods()) m->nativeSaveToUserDefaultInteger(key, value);
}

}  // namespace host
