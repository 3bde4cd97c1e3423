#include <gtest/gtest.h>

#include "calendar/IslamicDate.h"
#include "support/settings_sandbox.h"

namespace {

struct Hijri { int day, month, year; };

Hijri hijriOf(int day, int month, int year) {
    IslamicDate d(IslamicDate::calcAbsGregorianDays(day, month, year));
    return {d.day, d.month, d.year};
}

int absOf(Hijri h) {
    IslamicDate d(0);
    d.day = h.day;
    d.month = h.month;
    d.year = h.year;
    return d.getAbsDate();
}

TEST(IslamicDate, GregorianDaysConvertToTabularHijriDates) {
    struct Case { int gd, gm, gy; Hijri h; };
    for (const Case& c : std::vector<Case>{{7, 7, 2024, {30, 12, 1445}}, {8, 7, 2024, {1, 1, 1446}},
                                           {19, 7, 2023, {1, 1, 1445}},  {1, 3, 2025, {1, 9, 1446}},
                                           {31, 3, 2025, {1, 10, 1446}}, {29, 2, 2000, {24, 11, 1420}},
                                           {19, 7, 622, {1, 1, 1}}}) {
        Hijri h = hijriOf(c.gd, c.gm, c.gy);
        EXPECT_EQ((std::vector<int>{h.day, h.month, h.year}), (std::vector<int>{c.h.day, c.h.month, c.h.year}))
            << c.gd << "." << c.gm << "." << c.gy;
    }
    EXPECT_EQ(IslamicDate::calcAbsGregorianDays(7, 7, 2024), 739074);
    EXPECT_EQ(IslamicDate::calcAbsGregorianDays(1, 1, 1), 1);
}

TEST(IslamicDate, TheEpochSeparatesTheHijriEraFromBefore) {
    IslamicDate before(IslamicDate::kEpoch), first(IslamicDate::kEpoch + 1), negative(-5);
    EXPECT_EQ((std::vector<int>{before.day, before.month, before.year}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ((std::vector<int>{negative.day, negative.month, negative.year}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(first.toString(), "1 Muharram 1");
    EXPECT_EQ(first.dayOfWeek, -1) << "the weekday is set only from the clock";
    EXPECT_EQ(static_cast<int>(first), IslamicDate::kEpoch + 1);
}

TEST(IslamicDate, LeapYearsAndMonthLengthsFollowTheThirtyYearCycle) {
    std::vector<int> leap;
    for (int y = 1; y <= 30; ++y)
        if (IslamicDate::IslamicLeapYear(y)) leap.push_back(y);
    EXPECT_EQ(leap, (std::vector<int>{2, 5, 7, 10, 13, 16, 18, 21, 24, 26, 29}));
    EXPECT_EQ(absOf({1, 1, 31}) - absOf({1, 1, 1}), 10631) << "one cycle";
    struct Case { int year, days; };
    for (const Case& c : std::vector<Case>{{1445, 355}, {1446, 354}, {1447, 355}, {1448, 354}})
        EXPECT_EQ(absOf({1, 1, c.year + 1}) - absOf({1, 1, c.year}), c.days) << c.year;
    EXPECT_EQ(IslamicDate::LastDayOfIslamicMonth(1, 1446), 30);
    EXPECT_EQ(IslamicDate::LastDayOfIslamicMonth(2, 1446), 29);
    EXPECT_EQ(IslamicDate::LastDayOfIslamicMonth(12, 1445), 30);
    EXPECT_EQ(IslamicDate::LastDayOfIslamicMonth(12, 1446), 29);
}

TEST(IslamicDate, HijriToAbsoluteAndBackHoldsOverTenThousandYears) {
    int expected = IslamicDate::kEpoch + 1;
    for (int year = 1; year <= 10000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= IslamicDate::LastDayOfIslamicMonth(month, year); ++day, ++expected) {
                ASSERT_EQ(absOf({day, month, year}), expected) << day << "/" << month << "/" << year;
                IslamicDate back(expected);
                ASSERT_TRUE(back.day == day && back.month == month && back.year == year)
                    << expected << " came back as " << back.day << "/" << back.month << "/" << back.year;
            }
        }
    }
}

TEST(IslamicDate, GregorianDayNumbersAgreeWithTheCLibrary) {
    // Day 719163 is 1 January 1970; the C library counts seconds from there.
    std::tm tm{};
    tm.tm_year = 1600 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);
    const int start = IslamicDate::calcAbsGregorianDays(1, 1, 1600);
    EXPECT_EQ(start, 719163 + static_cast<int>((t - 43200) / 86400));
    for (int n = 0; n < 800 * 366; ++n, t += 86400) {
        std::tm day{};
        gmtime_r(&t, &day);
        ASSERT_EQ(IslamicDate::calcAbsGregorianDays(day.tm_mday, day.tm_mon + 1, day.tm_year + 1900), start + n)
            << day.tm_year + 1900 << "-" << day.tm_mon + 1 << "-" << day.tm_mday;
        ASSERT_EQ(IslamicDate::LastDayOfGregorianMonth(day.tm_mon + 1, day.tm_year + 1900) >= day.tm_mday, true);
    }
}

TEST(IslamicDate, NamesAndTexts) {
    EXPECT_STREQ(IslamicDate::getMonthName(0), "");
    EXPECT_STREQ(IslamicDate::getMonthName(13), "");
    EXPECT_STREQ(IslamicDate::getMonthName(9), "Ramadan");
    EXPECT_STREQ(IslamicDate::getDayName(7), "");
    EXPECT_STREQ(IslamicDate::getDayName(-1), "");
    EXPECT_STREQ(IslamicDate::getDayName(5), "al-Jumu'ah");

    testing_support::SettingsSandbox sandbox;
    sandbox.pinLocal("2024-07-08T09:00:00");  // a Monday
    IslamicDate today;
    EXPECT_EQ(today.toString(), "1 Muharram 1446");
    EXPECT_EQ(today.dayOfWeek, 1);
    EXPECT_EQ(today.getDayWeekStr(), "al-Itsnayn");
    EXPECT_EQ(today.getTodayString(), "al-Itsnayn, 1 Muharram 1446");
    IslamicDate other(IslamicDate::calcAbsGregorianDays(1, 1, 2000));
    EXPECT_EQ(other.GetDayWeek(), 1) << "the device's weekday, not the date's";
}

TEST(IslamicDate, TheCorrectionShiftsTheShownDate) {
    testing_support::SettingsSandbox sandbox;
    sandbox.pinLocal("2024-07-08T09:00:00");
    struct Case { int correction; const char* shown; };
    for (const Case& c : std::vector<Case>{{-1, "30 Dhul-Hijjah 1445"}, {0, "1 Muharram 1446"}, {1, "2 Muharram 1446"}})
        EXPECT_EQ(IslamicDate(IslamicDate().getAbsDate() + c.correction).toString(), c.shown) << c.correction;
}

TEST(Holidays, TheNextHolidayIsTheFirstOnOrAfterTheDay) {
    struct Case { Hijri from; const char* name; Hijri holiday; int daysAhead; };
    for (const Case& c : std::vector<Case>{
             {{5, 9, 1446}, "nuzulquran", {17, 9, 1446}, 12},
             {{11, 12, 1446}, "newyear", {1, 1, 1447}, 19},
             {{1, 1, 1446}, "newyear", {1, 1, 1446}, 0},
             {{10, 1, 1446}, "dayashura", {10, 1, 1446}, 0},
             {{2, 9, 1446}, "nuzulquran", {17, 9, 1446}, 15},
             {{30, 12, 1445}, "newyear", {1, 1, 1446}, 1},
             {{10, 12, 1446}, "eidadha", {10, 12, 1446}, 0},
         }) {
        IslamicDate date(absOf(c.from));
        ve::RefPtr<Holiday> next = IslamicDate::getNextHoliday(date.day, date.month, &date);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->name, c.name);
        EXPECT_EQ((std::vector<int>{next->day, next->month, next->year}),
                  (std::vector<int>{c.holiday.day, c.holiday.month, c.holiday.year}));
        EXPECT_EQ(absOf({next->day, next->month, next->year}) - date.getAbsDate(), c.daysAhead) << c.name;
    }
}

TEST(Holidays, TheTableIsBuiltAfreshInItsOrder) {
    auto first = IslamicDate::getHolidays();
    auto second = IslamicDate::getHolidays();
    ASSERT_EQ(first->count(), 9u);
    EXPECT_NE(first->at(0), second->at(0));
    std::vector<std::string> names;
    for (const Holiday* h : *first) names.push_back(h->name);
    EXPECT_EQ(names, (std::vector<std::string>{"newyear", "dayashura", "maulidnabi", "isramiraj", "ramadhan",
                                                "nuzulquran", "eidfitr", "dayarafah", "eidadha"}));
    EXPECT_EQ(first->at(0)->year, 0);

    testing_support::SettingsSandbox sandbox;
    sandbox.pinLocal("2025-03-05T12:00:00");  // 5 Ramadan 1446
    ve::RefPtr<Holiday> today = IslamicDate::getNextHoliday();
    EXPECT_EQ(today->name, "nuzulquran");
    EXPECT_EQ(today->year, 1446);
}

}  // namespace
