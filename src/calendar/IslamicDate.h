#pragma once
// The arithmetical (tabular) Hijri calendar: a 30-year cycle with eleven leap
// years, odd months of 30 days, even months of 29 (Dhul-Hijjah 30 in a leap year).
// Dates convert through the absolute day number: 1 is Monday, 1 January of year 1
// of the proleptic Gregorian calendar. No observation of the moon; the user's
// correction is applied by the callers that show a date.
#include <string>

#include "engine/base/array.h"
#include "engine/base/ref.h"

// An Islamic holiday of the next-holiday search. `name` is its string key.
class Holiday : public ve::Ref {
public:
    Holiday(int day_, int month_, std::string name_) : day(day_), month(month_), name(std::move(name_)) {}
    ~Holiday() override = default;
    int day;
    int month;
    int year = 0;  // of the next occurrence, filled by getNextHoliday
    std::string name;
};

class IslamicDate {
public:
    // The absolute day number of the day before 1 Muharram 1.
    static constexpr int kEpoch = 227014;

    // Today's (uncorrected) Hijri date from the local date of the engine clock, with
    // today's weekday.
    IslamicDate();
    // The Hijri date of an absolute day number; 0/0/0 on or before the epoch.
    // The weekday is not set (-1).
    explicit IslamicDate(int absDay);

    operator int() const { return getAbsDate(); }
    int getAbsDate() const;

    static int IslamicLeapYear(int year);
    static int LastDayOfIslamicMonth(int month, int year);
    static int LastDayOfGregorianMonth(int month, int year);
    // Note the argument order: day, month, year.
    static int calcAbsGregorianDays(int day, int month, int year);
    // Today's absolute day number from the local date of the engine clock.
    static int todayAbsDay();
    static const char* getMonthName(int month);   // "" outside 1..12
    static const char* getDayName(int weekday);   // 0 Sunday .. 6; "" outside

    std::string toString() const;        // "1 Muharram 1446"
    std::string getDayWeekStr() const;   // name of dayOfWeek
    std::string getTodayString() const;  // "al-Itsnayn, 1 Muharram 1446" for today

    // The nine holidays of the next-holiday search, a new array owned by the caller.
    static ve::RefPtr<ve::Array<Holiday>> getHolidays();
    // The first holiday on or after the given day and month, with `year` taken from
    // date (the year after, when none is left in the year); owned by the caller.
    static ve::RefPtr<Holiday> getNextHoliday(int day, int month, const IslamicDate* date);
    static ve::RefPtr<Holiday> getNextHoliday();

    // Sets dayOfWeek to the current local weekday (0 Sunday) and returns it.
    int GetDayWeek();

    int year = 0;
    int month = 0;
    int day = 0;
    int dayOfWeek = -1;

private:
    void setFromAbsDay(int absDay);
};
