#pragma once
// Timetables of prayer times: a Gregorian month, or the month of Ramadan of a Hijri
// year, one day a row with its Hijri date and the eight times of the printed schedules
// (Imsak, Subuh, Terbit, Dhuha, Dzuhur, Ashar, Maghrib, Isya). Nothing here draws.
#include <string>
#include <vector>

#include "calendar/HijriCalendar.h"
#include "core/CommandOptions.h"
#include "prayer/PrayerCommands.h"

namespace velmira {

struct HijriDay {
    int year = 0, month = 0, day = 0;  // month 1 Muharram .. 9 Ramadan .. 12
};

// How the Hijri dates are reckoned: the calendar, where it is followed, and the user's
// correction in days.
struct HijriReckoning {
    HijriCalendarKind calendar = HijriCalendarKind::Tabular;
    HijriPlace place;
    int correction = 0;
};
// The settings' reckoning: the calendar in force at the stored place, the stored correction.
HijriReckoning settingsReckoning(const GlobalVariables& settings);
// The Hijri date of a Gregorian day. Every Hijri date of the timetables, and which days
// are Ramadan (the fasting alarms' too), come from here.
HijriDay hijriDayOf(const CivilDate& date, const HijriReckoning& reckoning);
// The weekday of a date, 0 Sunday .. 6 Saturday.
int weekdayOf(const CivilDate& date);
// The Gregorian day of 1 Ramadan of a Hijri year.
CivilDate firstOfRamadan(int hijriYear, const HijriReckoning& reckoning);

// The columns in their printed order.
enum TimetableColumn : int { Imsak, Subuh, Terbit, Dhuha, Dzuhur, Ashar, Maghrib, Isya, TimetableColumns };
// The store and JSON keys of the columns ("imsak", "fajr", "sunrise", "dhuha", ...).
const char* columnKey(int column);
// The column's heading: Indonesian (the printed schedules' names) or English.
const char* columnTitle(int column, bool indonesian);
// The column's time in hours of the local day; NaN when the sun never reaches it.
double columnHours(const PrayerDay& day, int column);
// Its UTC instant (Unix seconds), 0 when there is none.
int64_t columnInstant(const PrayerDay& day, int column);

struct TimetableDay {
    CivilDate date;
    HijriDay hijri;
    PrayerDay times;
};

struct Timetable {
    bool ramadan = false;
    int year = 0;   // the Gregorian year, or the Hijri year of the Ramadan
    int month = 0;  // the Gregorian month; 9 for Ramadan
    HijriReckoning reckoning;
    std::vector<TimetableDay> days;
};

Timetable monthTimetable(const PrayerPlace& place, int year, int month, const HijriReckoning& reckoning);
// From 1 Ramadan to the last day before 1 Syawal.
Timetable ramadanTimetable(const PrayerPlace& place, int hijriYear, const HijriReckoning& reckoning);

}  // namespace velmira
