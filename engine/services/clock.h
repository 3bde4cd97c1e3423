#pragma once
// The one clock through which every "now" is read: real time, or a pinned time that
// only moves when the director advances it (headless runs and tests), in the
// process's local time zone (which a run may set).
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace ve {

struct TimePoint {
    int64_t seconds = 0;  // since the Unix epoch
    int32_t micros = 0;
};

class Clock {
public:
    static Clock& instance();

    TimePoint now() const;
    int64_t nowSeconds() const { return now().seconds; }
    // Broken-down local time of now() (or of a given instant) in the current zone.
    std::tm localTime() const;
    static std::tm localTime(int64_t epochSeconds);
    // Seconds east of UTC of the current zone at now().
    long utcOffsetSeconds() const;

    // Pins the clock at an instant; it then moves only through advance().
    void pin(TimePoint t);
    void unpin();
    bool isPinned() const { return pinned_.has_value(); }
    // Moves a pinned clock forward by simulated seconds; does nothing when unpinned.
    void advance(double seconds);

    // Sets the process's local zone by its IANA name ("Asia/Jakarta"); false for a
    // name the system's zone data does not know.
    static bool setTimeZone(const std::string& ianaName);
    // Parses "YYYY-MM-DDTHH:MM:SS" (or "YYYY-MM-DD") as local time in the current zone.
    static std::optional<int64_t> parseLocalDateTime(const std::string& text);

private:
    Clock() = default;
    std::optional<TimePoint> pinned_;
    double fraction_ = 0;  // sub-microsecond remainder of advance()
};

}  // namespace ve
