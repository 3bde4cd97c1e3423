#pragma once
// One Gregorian date that steps forward and backward by whole days.
#include <memory>
#include <string>

class KalenderMasehi {
public:
    // Today's local date from the engine clock.
    KalenderMasehi();
    KalenderMasehi(int day_, int month_, int year_) : day(day_), month(month_), year(year_) {}

    static int TotalDaysInMonth(int month, int year);
    int getTotalDaysInMonth() const { return TotalDaysInMonth(month, year); }
    // The localized name of the month (string keys "gmonth1".."gmonth12"); "" outside 1..12.
    static std::string MonthName(int month);

    // Moves the date n days forward (n > 0) or backward (n < 0).
    void addDay(int n);
    std::string toString() const;  // "4 January 2025" with the localized month name
    static std::string TodayString();
    bool isToday() const;
    std::unique_ptr<KalenderMasehi> copy() const { return std::make_unique<KalenderMasehi>(day, month, year); }

    int day;
    int month;
    int year;
};
