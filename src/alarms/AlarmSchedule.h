#pragma once
// The events the alarm service announces: each enabled prayer at its time and, with
// an earlier reminder, that many minutes before it; computed for any stretch of time
// from the settings' place with the prayer-time calculator, day by day in the place's
// own calendar (each time with the offset in force at its instant).
#include <cstdint>
#include <string>
#include <vector>

#include "alarms/AlarmSettings.h"

namespace velmira::alarms {

struct AlarmEvent {
    int64_t utc = 0;        // when it is announced
    int64_t prayerUtc = 0;  // the prayer's own instant (utc + the reminder's minutes)
    Prayer prayer = Fajr;
    int minutesBefore = 0;  // 0: the prayer itself; N: the reminder N minutes before
    long offset = 0;        // seconds east of UTC of the place's clock at the prayer
    CivilDate day;          // the place's date the prayer belongs to

    bool isReminder() const { return minutesBefore > 0; }
    // One identity per announcement, the same however often the schedule is computed.
    int64_t key() const { return prayerUtc * 16 + prayer * 2 + (isReminder() ? 1 : 0); }
};

// The events with fromUtc <= utc < toUtc, in time order; none when the master switch
// is off.
std::vector<AlarmEvent> alarmEvents(const AlarmSettings& settings, int64_t fromUtc, int64_t toUtc);

// "HH:MM" of the prayer on the place's clock.
std::string prayerClock(const AlarmEvent& event);
// One line of the schedule: "2026-12-24 11:44 +07:00  Dhuhr" (the reminder: "... Dhuhr
// in 10 minutes (11:54)"), the announcement's time on the place's clock.
std::string scheduleLine(const AlarmEvent& event);

}  // namespace velmira::alarms
