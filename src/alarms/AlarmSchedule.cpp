#include "alarms/AlarmSchedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/services/time_zone.h"

namespace velmira::alarms {

namespace {

const PrayerTimes::TimeID kTimeOf[PrayerCount] = {PrayerTimes::Fajr, PrayerTimes::Dhuhr, PrayerTimes::Asr,
                                                  PrayerTimes::Maghrib, PrayerTimes::Isha};
const char* const kEnglishNames[PrayerCount] = {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"};

CivilDate civilOf(int64_t localSeconds) {
    std::time_t t = static_cast<std::time_t>(localSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string clockText(int64_t localSeconds, const char* format) {
    std::time_t t = static_cast<std::time_t>(localSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[40];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

}  // namespace

std::vector<AlarmEvent> alarmEvents(const AlarmSettings& settings, int64_t fromUtc, int64_t toUtc) {
    std::vector<AlarmEvent> events;
    if (!settings.enabled || toUtc <= fromUtc) return events;
    static const auto utcZone = ve::TimeZone::fixed(0);
    const ve::TimeZone& zone = settings.place.zone ? *settings.place.zone : *utcZone;
    // Every local day whose prayers (or reminders, at most 29 minutes earlier) may
    // fall in the stretch: from the day before its start to the day after its end.
    const CivilDate first = addDays(civilOf(fromUtc + zone.offsetAt(fromUtc)), -1);
    const CivilDate last = addDays(civilOf(toUtc + zone.offsetAt(toUtc)), 1);
    for (CivilDate day = first;; day = addDays(day, 1)) {
        const PrayerDay times = prayerDay(settings.place, day);
        for (int p = 0; p < PrayerCount; ++p) {
            if (!settings.prayers[p]) continue;
            const auto id = kTimeOf[p];
            if (std::isnan(times.hours[id])) continue;  // the sun never reaches that angle
            // Announced at the minute the schedule shows (the time rounded to the minute).
            const int64_t at = (times.utc[id] + times.offsets[id] + 30) / 60 * 60 - times.offsets[id];
            AlarmEvent event;
            event.prayerUtc = at;
            event.prayer = static_cast<Prayer>(p);
            event.offset = times.offsets[id];
            event.day = day;
            if (settings.earlierMinutes > 0) {
                AlarmEvent reminder = event;
                reminder.minutesBefore = settings.earlierMinutes;
                reminder.utc = at - settings.earlierMinutes * 60;
                if (reminder.utc >= fromUtc && reminder.utc < toUtc) events.push_back(reminder);
            }
            event.utc = at;
            if (event.utc >= fromUtc && event.utc < toUtc) events.push_back(event);
        }
        if (day.year == last.year && day.month == last.month && day.day == last.day) break;
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const AlarmEvent& a, const AlarmEvent& b) { return a.utc < b.utc; });
    return events;
}

std::string prayerClock(const AlarmEvent& event) { return clockText(event.prayerUtc + event.offset, "%H:%M"); }

std::string scheduleLine(const AlarmEvent& event) {
    const long offset = event.offset;
    const long m = std::labs(offset) / 60;
    char zone[32];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', m / 60, m % 60);
    std::string line = clockText(event.utc + offset, "%Y-%m-%d %H:%M ") + zone + "  " + kEnglishNames[event.prayer];
    if (event.isReminder())
        line += " in " + std::to_string(event.minutesBefore) + " minutes (" + prayerClock(event) + ")";
    return line;
}

}  // namespace velmira::alarms
