#include "calendar/KalenderMasehi.h"

#include "core/GlobalVariables.h"
#include "engine/services/clock.h"

KalenderMasehi::KalenderMasehi() {
    std::tm local = ve::Clock::instance().localTime();
    day = local.tm_mday;
    month = local.tm_mon + 1;
    year = local.tm_year + 1900;
}

int KalenderMasehi::TotalDaysInMonth(int month, int year) {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        case 2:
            if (year % 400 == 0) return 29;
            if (year % 4 != 0) return 28;
            return year % 100 != 0 ? 29 : 28;
        default: return 30;
    }
}

std::string KalenderMasehi::MonthName(int month) {
    if (month < 1 || month > 12) return {};
    return GlobalVariables::getString(GlobalVariables::getInstance()->gregorianMonthKeys[month - 1]);
}

void KalenderMasehi::addDay(int n) {
    if (n == 0) return;
    if (n > 28) {
        for (int i = n / 28; i > 0; --i) addDay(28);
        n %= 28;
        if (n == 0) return;
    }
    int d = day + n;
    if (n > 0) {
        int length = getTotalDaysInMonth();
        if (d > length) {
            d -= length;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    } else {
        while (d <= 0) {
            if (--month < 1) {
                month = 12;
                --year;
            }
            d += getTotalDaysInMonth();
        }
    }
    day = d;
}

std::string KalenderMasehi::toString() const {
    return std::to_string(day) + " " + MonthName(month) + " " + std::to_string(year);
}

std::string KalenderMasehi::TodayString() { return KalenderMasehi().toString(); }

bool KalenderMasehi::isToday() const {
    KalenderMasehi today;
    return day == today.day && month == today.month && year == today.year;
}
