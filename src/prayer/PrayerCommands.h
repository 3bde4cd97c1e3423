#pragma once
// The prayer commands of the program: "velmira times" (a day's prayer-times line,
// or an iCalendar file of the coming days) and "velmira qibla".
#include <cstdint>
#include <string>
#include <vector>

#include "core/CommandOptions.h"

namespace velmira {

// Where and how the times are computed, as the settings hold them: single-precision
// degrees, whole hours east of UTC, the stored method and Asr numbers.
struct PrayerPlace {
    float latitude = 0;
    float longitude = 0;
    int timeZone = 0;
    int method = 5;
    int juristic = 0;
};

// The prayer-times line of that day, built as FunctionDaily::getPrayersTime builds it.
std::string prayerTimesLine(const PrayerPlace& place, const CivilDate& date);
// An iCalendar document with one event for each of the five prayers of `days` days
// from `first`, in the place's fixed-offset zone; `stampUtc` is the creation time.
std::string prayerTimesCalendar(const PrayerPlace& place, const CivilDate& first, int days, int64_t stampUtc);

int runTimesCommand(const std::vector<std::string>& args);
int runQiblaCommand(const std::vector<std::string>& args);

}  // namespace velmira
