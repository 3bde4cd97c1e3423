#pragma once
// The desktop's answer to the position request ("updateLocationJNI"): a provider
// chain — the configured position (setting "location.position"), the system location
// service where present, the place the user chose by hand on the home screen, a coarse
// fix from the system time zone — else failure. The
// answer is written, as a device would, through the store keys "latitude_int",
// "longitude_int" (degrees × 1,000,000) and "retrievelocationstatus" (1 found, −1
// failed), no sooner than the setting "location.answer_delay" after the request.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace host {

struct PositionFix {
    double latitude;
    double longitude;
    std::string source;  // "configured", "location service", "chosen place", "time zone"
};

// "latitude,longitude" in degrees; nothing when empty or not a valid position.
std::optional<PositionFix> parsePosition(const std::string& text);
std::optional<PositionFix> configuredFix();
// The zone the program runs in: $TZ, else /etc/timezone, else the /etc/localtime link.
std::string systemTimeZoneName();
// The reference place of a zone in the system's zone tables (zone.tab, zone1970.tab,
// following the links of tzdata.zi); nothing for zones without a place (UTC, Etc/*).
std::optional<PositionFix> timeZoneFix(const std::string& zoneName);
void defineLocationSettings();
// The place chosen from the home screen's lists, as the store holds it: the settings
// saved with the automatic mode off ("isAutoMode" false, "firstRun" false) and a valid
// "latitude" and "longitude". Read on the main thread.
std::optional<PositionFix> chosenPlaceFix();
// The whole chain in order (the system service may block for its timeout); `chosen`
// is the chosen place, read beforehand.
std::optional<PositionFix> locate(const std::optional<PositionFix>& chosen = std::nullopt);

class LocationRequests {
public:
    ~LocationRequests();
    // A new request; one still running is superseded (its answer is dropped).
    void start();
    // Writes the answer once it is known and the delay has passed.
    void update(double dt);
    bool pending() const { return active_ != nullptr; }

private:
    struct Request {
        std::mutex mutex;
        bool done = false;
        std::optional<PositionFix> fix;
        std::thread worker;
        double elapsed = 0;
    };
    void answer(const std::optional<PositionFix>& fix);
    std::shared_ptr<Request> active_;
    std::vector<std::shared_ptr<Request>> finished_;  // workers to join
};

}  // namespace host
