#pragma once
// The timetable as an A4 portrait PDF in the application's look (cairo): the title
// band, the place with its coordinates and zone, the method and its rules, the Hijri
// calendar, the table of the month with Imsak and Maghrib set apart, and the note on
// the government's decision where it applies.
#include <string>

#include "prayer/Timetable.h"

namespace velmira {

struct TimetablePrint {
    const Timetable* table = nullptr;
    const PrayerPlace* place = nullptr;
    std::string placeName;  // shown before the coordinates when not empty
    CivilDate today;        // the row marked, and whether a month start is still to come
};

// Writes the PDF; false, with `error` saying why, when the file cannot be written.
bool writeTimetablePdf(const TimetablePrint& print, const std::string& file, std::string& error);

}  // namespace velmira
