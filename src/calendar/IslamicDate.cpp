#include "calendar/IslamicDate.h"

#include "engine/services/clock.h"

namespace {
const char* const kMonthNames[12] = {"Muharram", "Safar", "Rabi Al-Awwal", "Rabi Al-Akhar", "Jumada Al-Awwal",
                                      "Jumada Al-Akhirah", "Rajab", "Shaban", "Ramadan", "Shawwal", "Dhul-Qadah",
                                      "Dhul-Hijjah"};
const char* const kDayNames[7] = {"al-Ahad", "al-Itsnayn", "ats-Tsalaatsa'", "al-Arba'aa",
                                  "al-Khamsatun", "al-Jumu'ah", "as-Sabat"};

int absDayOf(int day, int month, int year) {
    return day + 29 * (month - 1) + month / 2 + 354 * (year - 1) + (11 * year + 3) / 30 + IslamicDate::kEpoch;
}
}  // namespace

IslamicDate::IslamicDate() {
    setFromAbsDay(todayAbsDay());
    GetDayWeek();
}

IslamicDate::IslamicDate(int absDay) {
    if (absDay <= kEpoch) return;  // before the Hijra: 0/0/0
    setFromAbsDay(absDay);
}

void IslamicDate::setFromAbsDay(int a) {
    year = (a - kEpoch) / 355;  // never above the true year
    while (a >= absDayOf(1, 1, year + 1)) ++year;
    month = 1;
    while (a > absDayOf(LastDayOfIslamicMonth(month, year), month, year)) ++month;
    day = a - absDayOf(1, month, year) + 1;
}

int IslamicDate::getAbsDate() const { return absDayOf(day, month, year); }

int IslamicDate::IslamicLeapYear(int year) { return (11 * year + 14) % 30 < 11 ? 1 : 0; }

int IslamicDate::LastDayOfIslamicMonth(int month, int year) {
    if (month % 2 == 1 || (month == 12 && IslamicLeapYear(year))) return 30;
    return 29;
}

int IslamicDate::LastDayOfGregorianMonth(int month, int year) {
    switch (month) {
        case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
        case 4: case 6: case 9: case 11: return 30;
        default: return 31;
    }
}

int IslamicDate::calcAbsGregorianDays(int day, int month, int year) {
    int n = day;
    for (int m = month - 1; m > 0; --m) n += LastDayOfGregorianMonth(m, year);
    int y = year - 1;
    return n + 365 * y + y / 4 - y / 100 + y / 400;
}

int IslamicDate::todayAbsDay() {
    std::tm local = ve::Clock::instance().localTime();
    return calcAbsGregorianDays(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

const char* IslamicDate::getMonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

const char* IslamicDate::getDayName(int weekday) { return weekday >= 0 && weekday <= 6 ? kDayNames[weekday] : ""; }

std::string IslamicDate::toString() const {
    return std::to_string(day) + " " + getMonthName(month) + " " + std::to_string(year);
}

std::string IslamicDate::getDayWeekStr() const { return getDayName(dayOfWeek); }

std::string IslamicDate::getTodayString() const {
    IslamicDate today;
    return today.getDayWeekStr() + ", " + today.toString();
}

ve::RefPtr<ve::Array<Holiday>> IslamicDate::getHolidays() {
    struct Entry { int day, month; const char* name; };
    static const Entry table[] = {{1, 1, "newyear"},    {10, 1, "dayashura"},  {12, 3, "maulidnabi"},
                                  {27, 7, "isramiraj"}, {1, 9, "ramadhan"},    {17, 9, "nuzulquran"},
                                  {1, 10, "eidfitr"},   {9, 12, "dayarafah"},  {10, 12, "eidadha"}};
    auto holidays = ve::make<ve::Array<Holiday>>();
    for (const Entry& e : table) holidays->push(ve::make<Holiday>(e.day, e.month, e.name).get());
    return holidays;
}

ve::RefPtr<Holiday> IslamicDate::getNextHoliday(int day, int month, const IslamicDate* date) {
    int year = date ? date->year : IslamicDate().year;
    auto holidays = getHolidays();
    int key = day + 30 * month;
    ve::RefPtr<Holiday> next;
    for (Holiday* h : *holidays) {
        if (h->day + 30 * h->month >= key) {
            next = h;
            break;
        }
    }
    if (!next) {
        next = holidays->at(0);
        ++year;
    }
    next->year = year;
    return next;
}

ve::RefPtr<Holiday> IslamicDate::getNextHoliday() {
    IslamicDate today;
    return getNextHoliday(today.day, today.month, &today);
}

int IslamicDate::GetDayWeek() {
    dayOfWeek = ve::Clock::instance().localTime().tm_wday;
    return dayOfWeek;
}
