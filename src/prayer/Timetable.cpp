#include "prayer/Timetable.h"

#include <cmath>

#include "calendar/IslamicDate.h"
#include "core/GlobalVariables.h"
#include "engine/services/time_zone.h"

namespace velmira {

HijriReckoning settingsReckoning(const GlobalVariables& settings) {
    const HijriCalendar calendar = HijriCalendar::fromSettings(settings);
    return {calendar.kind(), {settings.countryId, settings.latitude, settings.longitude}, settings.hijriCorrection};
}

HijriDay hijriDayOf(const CivilDate& date, const HijriReckoning& reckoning) {
    // The calendar's date, moved by the user's correction as the calendar screen and
    // the home screen move it.
    const IslamicDate hijri = HijriCalendar(reckoning.calendar, reckoning.place)
                                  .dateOf(IslamicDate::calcAbsGregorianDays(date.day, date.month, date.year),
                                          reckoning.correction);
    return {hijri.year, hijri.month, hijri.day};
}

namespace {
// Hijri dates compared as numbers (year, month, day).
long hijriOrder(const HijriDay& d) { return (static_cast<long>(d.year) * 13 + d.month) * 31 + d.day; }
}  // namespace

int weekdayOf(const CivilDate& date) {
    const int64_t days = ve::daysFromCivil(date.year, static_cast<unsigned>(date.month), static_cast<unsigned>(date.day));
    return static_cast<int>(((days % 7) + 11) % 7);  // 1 January 1970 was a Thursday
}

CivilDate firstOfRamadan(int hijriYear, const HijriReckoning& reckoning) {
    // From the arithmetical estimate, step to the first day whose Hijri date is
    // 1 Ramadan or later: any calendar stays within days of the estimate.
    IslamicDate estimate;
    estimate.year = hijriYear;
    estimate.month = 9;
    estimate.day = 1;
    const CivilDate epoch{1970, 1, 1};
    CivilDate day = addDays(epoch, estimate.getAbsDate() - IslamicDate::calcAbsGregorianDays(1, 1, 1970));
    const HijriDay target{hijriYear, 9, 1};
    while (hijriOrder(hijriDayOf(day, reckoning)) >= hijriOrder(target)) day = addDays(day, -1);
    while (hijriOrder(hijriDayOf(day, reckoning)) < hijriOrder(target)) day = addDays(day, 1);
    return day;
}

const char* columnKey(int column) {
    static const char* const kKeys[] = {"imsak", "fajr", "sunrise", "dhuha", "dhuhr", "asr", "maghrib", "isha"};
    return column >= 0 && column < TimetableColumns ? kKeys[column] : "";
}

const char* columnTitle(int column, bool indonesian) {
    static const char* const kIndonesian[] = {"Imsak", "Subuh", "Terbit", "Dhuha", "Dzuhur", "Ashar", "Maghrib", "Isya"};
    static const char* const kEnglish[] = {"Imsak", "Fajr", "Sunrise", "Dhuha", "Dhuhr", "Asr", "Maghrib", "Isha"};
    if (column < 0 || column >= TimetableColumns) return "";
    return indonesian ? kIndonesian[column] : kEnglish[column];
}

namespace {
constexpr PrayerTimes::TimeID kColumnTimes[TimetableColumns] = {
    PrayerTimes::Fajr,  PrayerTimes::Fajr, PrayerTimes::Sunrise, PrayerTimes::Dhuha,
    PrayerTimes::Dhuhr, PrayerTimes::Asr,  PrayerTimes::Maghrib, PrayerTimes::Isha};
}  // namespace

double columnHours(const PrayerDay& day, int column) {
    if (column == Imsak) return day.hours[PrayerTimes::Fajr] - day.imsak_minutes / 60.0;
    return day.hours[kColumnTimes[column]];
}

int64_t columnInstant(const PrayerDay& day, int column) {
    return column == Imsak ? day.imsakUtc : day.utc[kColumnTimes[column]];
}

Timetable monthTimetable(const PrayerPlace& place, int year, int month, const HijriReckoning& reckoning) {
    Timetable table;
    table.year = year;
    table.month = month;
    table.reckoning = reckoning;
    const int length = IslamicDate::LastDayOfGregorianMonth(month, year);
    table.days.reserve(static_cast<size_t>(length));
    for (int d = 1; d <= length; ++d) {
        const CivilDate date{year, month, d};
        table.days.push_back({date, hijriDayOf(date, reckoning), prayerDay(place, date)});
    }
    return table;
}

Timetable ramadanTimetable(const PrayerPlace& place, int hijriYear, const HijriReckoning& reckoning) {
    Timetable table;
    table.ramadan = true;
    table.year = hijriYear;
    table.month = 9;
    table.reckoning = reckoning;
    table.days.reserve(30);
    for (CivilDate date = firstOfRamadan(hijriYear, reckoning);; date = addDays(date, 1)) {
        const HijriDay hijri = hijriDayOf(date, reckoning);
        if (hijri.month != 9 || hijri.year != hijriYear) break;
        table.days.push_back({date, hijri, prayerDay(place, date)});
    }
    return table;
}

}  // namespace velmira
