#pragma once
// The timetables as text: the terminal's table, CSV, JSON and iCalendar, and the
// titles, place, method, calendar and rules lines the printed and on-screen tables
// carry (in the interface's language, from the string tables).
#include <string>
#include <vector>

#include "prayer/Timetable.h"

namespace velmira {

// "1448-09-01".
std::string hijriIsoText(const HijriDay& day);
// "1 Ramadan 1448", the month named in the interface's language.
std::string hijriText(const HijriDay& day);
// A row's Hijri cell on screen and on paper: the day alone in a Ramadan, "12 Sya" (the
// month's first three letters) in a month.
std::string timetableHijriCell(const Timetable& table, const HijriDay& day);
// A row's time on screen, on paper and in the terminal: "HH:MM", "--:--" when the sun
// never reaches it.
std::string timetableTimeCell(const PrayerDay& day, int column);

// "Jadwal Imsakiyah Ramadan 1448 H" / "Ramadan 1448 AH timetable", or the month's
// "Jadwal Salat Februari 2027" / "Prayer timetable, February 2027".
std::string timetableTitle(const Timetable& table);
// "-6.1754, 106.8272  Asia/Jakarta (UTC+07:00)" and the place's name before it when given.
std::string timetablePlaceLine(const PrayerPlace& place, const std::string& name, int64_t atUtc);
// The method's name and its rules (angles, Asr, imsak, the authority's minutes and rounding).
std::string timetableMethodLine(const PrayerPlace& place);
std::string timetableRulesLine(const PrayerPlace& place);
// The Hijri calendar and the correction.
std::string timetableCalendarLine(const Timetable& table);
// The note that 1 Ramadan and 1 Syawal await the government's decision (sidang isbat),
// when the calendar is the government's and a month start of the table is still to come
// on `today`; "" otherwise.
std::string timetableIsbatNote(const Timetable& table, const CivilDate& today);

// The terminal's table: the title, the place and method lines, then one row a day.
std::string timetableText(const Timetable& table, const PrayerPlace& place);
// A header row, then one row a day: the ISO date, the Hijri date, the eight times.
std::string timetableCsv(const Timetable& table);
std::string timetableJson(const Timetable& table, const PrayerPlace& place);

}  // namespace velmira
