#include "host/location.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/services/config.h"
#include "engine/services/native_host.h"
#include "engine/services/user_default.h"
#include "host/geoclue.h"

namespace host {

namespace {

bool wholeNumber(const std::string& text, double* out) {
    const char* s = text.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s, &end);
    if (end == s || errno != 0 || !std::isfinite(v)) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end != '\0') return false;
    *out = v;
    return true;
}

std::string zoneDirectory() {
    const char* dir = std::getenv("TZDIR");
    return dir && *dir ? dir : "/usr/share/zoneinfo";
}

// "+DDMM" / "+DDMMSS" (latitude) or "+DDDMM" / "+DDDMMSS" (longitude) in degrees.
std::optional<double> isoAngle(const std::string& s, int degreeDigits) {
    if (s.size() < static_cast<size_t>(1 + degreeDigits + 2) || (s[0] != '+' && s[0] != '-')) return std::nullopt;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    double deg = std::stoi(s.substr(1, static_cast<size_t>(degreeDigits)));
    double min = std::stoi(s.substr(1 + static_cast<size_t>(degreeDigits), 2));
    double sec = s.size() >= static_cast<size_t>(1 + degreeDigits + 4) ? std::stoi(s.substr(3 + static_cast<size_t>(degreeDigits), 2)) : 0;
    double v = deg + min / 60 + sec / 3600;
    return s[0] == '-' ? -v : v;
}

std::optional<PositionFix> zoneTablePlace(const std::string& table, const std::string& zone) {
    std::ifstream in(zoneDirectory() + "/" + table);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');) f.push_back(x);
        if (f.size() < 3 || f[2] != zone) continue;
        const std::string& c = f[1];
        size_t split = c.find_first_of("+-", 1);
        if (split == std::string::npos) return std::nullopt;
        auto lat = isoAngle(c.substr(0, split), 2);
        auto lon = isoAngle(c.substr(split), 3);
        if (!lat || !lon) return std::nullopt;
        return PositionFix{*lat, *lon, "time zone"};
    }
    return std::nullopt;
}

// The zone a link names ("L Asia/Kolkata Asia/Calcutta"), or the empty text.
std::string linkTarget(const std::string& zone) {
    std::ifstream in(zoneDirectory() + "/tzdata.zi");
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 2 || line[0] != 'L' || line[1] != ' ') continue;
        std::istringstream words(line.substr(2));
        std::string target, link;
        if (words >> target >> link && link == zone) return target;
    }
    return {};
}

}  // namespace

std::optional<PositionFix> parsePosition(const std::string& text) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    double lat, lon;
    if (!wholeNumber(text.substr(0, comma), &lat) || !wholeNumber(text.substr(comma + 1), &lon)) return std::nullopt;
    if (lat < -90 || lat > 90 || lon < -180 || lon > 180) return std::nullopt;
    return PositionFix{lat, lon, "configured"};
}

std::optional<PositionFix> configuredFix() {
    defineLocationSettings();
    std::string text = ve::Config::instance().get("location.position");
    if (text.empty()) return std::nullopt;
    auto fix = parsePosition(text);
    if (!fix) ve::log("Location: the setting location.position is not \"latitude,longitude\"; ignored");
    return fix;
}

std::string systemTimeZoneName() {
    auto fromPath = [](const std::string& p) -> std::string {
        auto at = p.find("zoneinfo/");
        return at == std::string::npos ? std::string() : p.substr(at + 9);
    };
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string z = tz[0] == ':' ? tz + 1 : tz;
        return z.size() && z[0] == '/' ? fromPath(z) : z;
    }
    std::ifstream file("/etc/timezone");
    std::string z;
    if (std::getline(file, z) && !z.empty()) return z;
    char link[512];
    ssize_t n = ::readlink("/etc/localtime", link, sizeof link - 1);
    if (n > 0) return fromPath(std::string(link, static_cast<size_t>(n)));
    return {};
}

std::optional<PositionFix> timeZoneFix(const std::string& zoneName) {
    std::string zone = zoneName;
    for (int hops = 0; hops < 4 && !zone.empty(); ++hops) {
        for (auto* table : {"zone.tab", "zone1970.tab"})
            if (auto fix = zoneTablePlace(table, zone)) return fix;
        zone = linkTarget(zone);
    }
    return std::nullopt;
}

std::optional<PositionFix> chosenPlaceFix() {
    ve::UserDefault& store = ve::UserDefault::instance();
    if (!store.hasKey("isAutoMode") || store.getBool("isAutoMode", true) || store.getBool("firstRun", true) ||
        !store.hasKey("latitude") || !store.hasKey("longitude"))
        return std::nullopt;
    double lat = store.getFloat("latitude"), lon = store.getFloat("longitude");
    if (!std::isfinite(lat) || !std::isfinite(lon) || lat < -90 || lat > 90 || lon < -180 || lon > 180)
        return std::nullopt;
    return PositionFix{lat, lon, "chosen place"};
}

std::optional<PositionFix> locate(const std::optional<PositionFix>& chosen) {
    if (auto fix = configuredFix()) return fix;
    auto& config = ve::Config::instance();
    if (config.getBool("location.system_service", true)) {
        if (auto p = geoclueFix(config.getDouble("location.service_timeout", 10)))
            return PositionFix{p->latitude, p->longitude, "location service"};
    }
    if (chosen) return chosen;
    return timeZoneFix(systemTimeZoneName());
}

LocationRequests::~LocationRequests() {
    if (active_) finished_.push_back(active_);
    for (auto& r : finished_)
        if (r->worker.joinable()) r->worker.join();
}

void LocationRequests::start() {
    defineLocationSettings();
    if (active_) finished_.push_back(std::move(active_));
    auto request = std::make_shared<Request>();
    if (auto fix = configuredFix()) {
        request->fix = fix;
        request->done = true;
    } else {
        request->worker = std::thread([r = request.get(), chosen = chosenPlaceFix()] {
            auto fix = locate(chosen);
            std::lock_guard<std::mutex> lock(r->mutex);
            r->fix = fix;
            r->done = true;
        });
    }
    active_ = std::move(request);
}

void LocationRequests::update(double dt) {
    for (size_t i = 0; i < finished_.size();) {
        bool done;
        {
            std::lock_guard<std::mutex> lock(finished_[i]->mutex);
            done = finished_[i]->done;
        }
        if (done) {
            if (finished_[i]->worker.joinable()) finished_[i]->worker.join();
            finished_.erase(finished_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (!active_) return;
    active_->elapsed += dt;
    std::optional<PositionFix> fix;
    {
        std::lock_guard<std::mutex> lock(active_->mutex);
        if (!active_->done || active_->elapsed < ve::Config::instance().getDouble("location.answer_delay", 0.5)) return;
        fix = active_->fix;
    }
    if (active_->worker.joinable()) active_->worker.join();
    active_.reset();
    answer(fix);
}

void LocationRequests::answer(const std::optional<PositionFix>& fix) {
    ve::NativeMethods* native = ve::nativeMethods();
    if (!native) {
        ve::log("Location: no native method nativeSaveToUserDefaultInteger to answer through");
        return;
    }
    if (fix) {
        ve::log("Location: position from the %s (%.2f, %.2f)", fix->source.c_str(), fix->latitude, fix->longitude);
        native->nativeSaveToUserDefaultInteger("latitude_int", static_cast<int>(std::lround(fix->latitude * 1e6)));
        native->nativeSaveToUserDefaultInteger("longitude_int", static_cast<int>(std::lround(fix->longitude * 1e6)));
        native->nativeSaveToUserDefaultInteger("retrievelocationstatus", 1);
    } else {
        ve::log("Location: no position (no setting, no location service, no place for the time zone)");
        native->nativeSaveToUserDefaultInteger("retrievelocationstatus", -1);
    }
}

}  // namespace host
