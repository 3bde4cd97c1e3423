#pragma once
// The Hijri calendars a user can follow, behind one interface for every screen and
// command:
//   tabular    the arithmetical calendar of IslamicDate;
//   ummalqura  the published Umm al-Qura table (1356-1500 H), beyond it the table's rule
//              (conjunction before sunset at Makkah and the Moon setting after the Sun);
//   mabims     the criteria of the religious ministers of Brunei, Indonesia, Malaysia and
//              Singapore over the country's territory (the place itself elsewhere);
//   khgt       Muhammadiyah's global calendar from 1447 H, its wujudul hilal before.
// Month starts are computed once and kept for the process. The user's correction
// ("hijriCorrection") is applied on top, by shifting the day, as before.
#include <optional>
#include <string>
#include <vector>

#include "calendar/HijriCriteria.h"
#include "calendar/IslamicDate.h"
#include "prayer/Astronomy.h"

class GlobalVariables;

namespace velmira {

enum class HijriCalendarKind { Tabular, UmmAlQura, Mabims, Khgt };

// "tabular", "ummalqura", "mabims", "khgt": the store's and the command line's names.
const char* hijriCalendarName(HijriCalendarKind kind);
std::optional<HijriCalendarKind> parseHijriCalendar(const std::string& name);
// The string key of the calendar's label in the settings list.
std::string hijriCalendarLabelKey(HijriCalendarKind kind);
// A country's own calendar: Indonesia, Malaysia, Brunei and Singapore follow MABIMS,
// everyone else Umm al-Qura.
HijriCalendarKind defaultHijriCalendar(const std::string& countryCode);
// The stored choice ("hijriCalendar"; empty while the user has not chosen) or the default.
HijriCalendarKind hijriCalendarInForce(const std::string& storedChoice, const std::string& countryCode);

// Where the calendar is followed: the country picks MABIMS's territory; latitude and
// longitude stand in for a territory outside the four countries.
struct HijriPlace {
    std::string countryCode;
    double latitude = 0, longitude = 0;
};

struct HijriMonth {
    int year = 0, month = 0;
    int firstDay = 0;  // absolute day number of the 1st
    int length = 0;    // 29 or 30
};

// What is known before a month begins: the conjunction, the Moon at the place at sunset
// on the 29th of the month before, and each calendar's own verdict on that evening
// (MABIMS over the territory, KHGT over the Earth, Umm al-Qura at Makkah).
struct HijriMonthOutlook {
    int year = 0, month = 0;  // the month that begins
    int firstDay = 0;         // its 1st in this calendar (absolute day)
    double conjunction = 0;   // JD UT
    int evening = 0;          // the 29th of the month before (absolute day)
    std::optional<astronomy::CrescentAtSunset> moon;
    bool mabims = false, khgt = false, ummAlQura = false;
    bool awaitsIsbat = false;
};

class HijriCalendar {
public:
    HijriCalendar(HijriCalendarKind kind, HijriPlace place);
    // The calendar of the settings: the kind in force at the stored place.
    static HijriCalendar fromSettings(const GlobalVariables& settings);

    HijriCalendarKind kind() const { return kind_; }

    // The absolute day of the 1st of a month (month 1..12; year from 1).
    int monthStart(int year, int month) const;
    HijriMonth monthOf(int year, int month) const;
    // The Hijri date of an absolute day, shifted by `correction` days; the weekday is that
    // of the real day. 0/0/0 before 1 Muharram 1.
    IslamicDate dateOf(int absDay, int correction = 0) const;
    // The absolute day of a Hijri date (the day may run past the month's end).
    int absDayOf(int year, int month, int day) const;

    // A MABIMS month whose start still lies ahead of `today` and is one of those the
    // government fixes after its isbat (1 Ramadan, 1 Shawwal, 1 Dhul-Hijjah): the
    // computed date is a forecast until then.
    bool awaitsIsbat(int year, int month, int today) const;

    // The outlook for the start of (year, month), with `today` (absolute day) deciding
    // whether it awaits the isbat.
    HijriMonthOutlook outlook(int year, int month, int today) const;

    // Takes in the Moon's samples of the generated resources (done once by itself before
    // the first computation); false when there is no such file or it is damaged.
    static bool loadMoonSamples();

    // Drops the month starts kept so far (for measurements).
    static void forgetMonthStarts();

private:
    int computedStart(int year, int month) const;
    // Whether a calendar's rule is met on the evening of an absolute day.
    bool ruleMet(HijriCalendarKind kind, int year, int month, int evening, double conjunction) const;
    // MABIMS's points: the country's territory, else the place itself.
    const std::vector<GeoPoint>& mabimsPoints() const;
    HijriCalendarKind kind_;
    HijriPlace place_;
    std::vector<GeoPoint> here_;
    std::string cacheKey_;
};

// A Hijri year as the language writes it: "1448 H" in Indonesian, "1448 AH" in English.
std::string hijriYearText(int year);

}  // namespace velmira
