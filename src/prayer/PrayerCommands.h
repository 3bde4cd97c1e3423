#pragma once
// The prayer commands of the program: "velmira times" (a day's prayer-times line,
// or an iCalendar file of the coming days) and "velmira qibla".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CommandOptions.h"
#include "prayer/FunctionDaily.h"

namespace velmira {

// Where and how the times are computed, as the settings hold them: single-precision
// degrees, the zone whose clock the place follows, the stored method, Asr rule,
// high-latitude rule and the user's minutes on the five prayers.
struct PrayerPlace {
    float latitude = 0;
    float longitude = 0;
    std::shared_ptr<const ve::TimeZone> zone;  // UTC when null
    int method = 5;
    int juristic = 0;
    int highLatitude = 1;
    int adjustments[5] = {0, 0, 0, 0, 0};
    double elevation = 0;  // metres above sea level (the place tables carry none)

    // The zone whose clock the place follows (UTC when none is set).
    const ve::TimeZone& clockZone() const;
    // The place's calendar date at an instant.
    CivilDate dateAt(int64_t utcSeconds) const;
};

// Seconds counted like Unix time as a calendar time without zone (a UTC instant, or a
// place's local seconds), in a strftime format.
std::string calendarText(int64_t seconds, const char* format);
// An offset east of UTC as "+07:00" / "-03:30".
std::string offsetText(long seconds);

// The day's times, built as FunctionDaily::getPrayersTime builds them.
PrayerDay prayerDay(const PrayerPlace& place, const CivilDate& date);
// The prayer-times line of that day.
std::string prayerTimesLine(const PrayerPlace& place, const CivilDate& date);
// An iCalendar document with one event for each of the five prayers of `days` days
// from `first`, each at its instant (in UTC, so that a calendar that crosses a clock
// change stays right); `stampUtc` is the creation time.
std::string prayerTimesCalendar(const PrayerPlace& place, const CivilDate& first, int days, int64_t stampUtc);

// The place of the times commands from their options --lat, --lon, --tz, --zone,
// --method, --juristic and --elevation; what they leave open comes from the saved
// place and settings. Nothing, with `error` saying why, for a bad option.
std::optional<PrayerPlace> placeFromOptions(const CommandOptions& options, std::string& error);

// Writes a command's output file as every file the user names is written ("-": the
// standard output; links followed, devices written into, folders and pipes refused);
// false, with one line on standard error, when it cannot.
bool writeCommandFile(const char* command, const std::string& file, const std::string& content);

int runTimesCommand(const std::vector<std::string>& args);
int runQiblaCommand(const std::vector<std::string>& args);

}  // namespace velmira
