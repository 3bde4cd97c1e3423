#include "alarms/AlarmSchedule.h"

#include <algorithm>
#include <cmath>

#include "prayer/Timetable.h"

namespace velmira::alarms {

namespace {

const PrayerTimes::TimeID kTimeOf[PrayerCount] = {PrayerTimes::Fajr, PrayerTimes::Dhuhr, PrayerTimes::Asr,
                                                  PrayerTimes::Maghrib, PrayerTimes::Isha};
const char* const kEnglishNames[] = {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha", "Imsak"};

// Imsak and the sahur reminder of a day: on the days of Ramadan (as the calendar shows
// them, with the user's correction), or every day when the user fasts on others too.
void addFastingEvents(const AlarmSettings& settings, const PrayerDay& times, const CivilDate& day, int64_t fromUtc,
                      int64_t toUtc, std::vector<AlarmEvent>& events) {
    if ((!settings.imsak && settings.sahurMinutes <= 0) || std::isnan(times.hours[PrayerTimes::Fajr])) return;
    if (!settings.fastingEveryDay) {
        if (hijriDayOf(day, settings.hijri).month != 9) return;
    }
    const long offset = times.offsets[PrayerTimes::Fajr];
    AlarmEvent event;
    event.prayerUtc = (times.imsakUtc + offset + 30) / 60 * 60 - offset;
    event.prayer = Imsak;
    event.offset = offset;
    event.day = day;
    if (settings.sahurMinutes > 0) {
        AlarmEvent sahur = event;
        sahur.minutesBefore = settings.sahurMinutes;
        sahur.utc = event.prayerUtc - settings.sahurMinutes * 60;
        if (sahur.utc >= fromUtc && sahur.utc < toUtc) events.push_back(sahur);
    }
    event.utc = event.prayerUtc;
    if (settings.imsak && event.utc >= fromUtc && event.utc < toUtc) events.push_back(event);
}

}  // namespace

std::vector<AlarmEvent> alarmEvents(const AlarmSettings& settings, int64_t fromUtc, int64_t toUtc) {
    std::vector<AlarmEvent> events;
    if (!settings.enabled || toUtc <= fromUtc) return events;
    // Every local day whose prayers (or reminders, at most 29 minutes earlier; the sahur
    // reminder, at most two hours before imsak) may fall in the stretch: from the day
    // before its start to the day after its end.
    const CivilDate first = addDays(settings.place.dateAt(fromUtc), -1);
    const CivilDate last = addDays(settings.place.dateAt(toUtc), 1);
    for (CivilDate day = first;; day = addDays(day, 1)) {
        const PrayerDay times = prayerDay(settings.place, day);
        addFastingEvents(settings, times, day, fromUtc, toUtc, events);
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

std::string prayerClock(const AlarmEvent& event) { return calendarText(event.prayerUtc + event.offset, "%H:%M"); }

std::string scheduleLine(const AlarmEvent& event) {
    std::string line = calendarText(event.utc + event.offset, "%Y-%m-%d %H:%M ") + offsetText(event.offset) + "  " +
                       kEnglishNames[event.prayer];
    if (event.isReminder())
        line += " in " + std::to_string(event.minutesBefore) + " minutes (" + prayerClock(event) + ")";
    return line;
}

}  // namespace velmira::alarms
