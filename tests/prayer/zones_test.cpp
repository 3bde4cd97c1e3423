// The schedule of places whose clocks change, or sit half an hour or 45 minutes off the
// hour: every time in the offset in force at that place on that day. The expected
// times are an independent computation (the adhan library with the same angles and
// rules), in each place's zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/services/time_zone.h"
#include "prayer/FunctionDaily.h"
#include "support/settings_sandbox.h"

namespace {

int minutesOf(const std::string& hhmm) { return std::atoi(hhmm.c_str()) * 60 + std::atoi(hhmm.c_str() + 3); }

// The difference of two clock times in minutes, across midnight.
int apart(const std::string& a, const std::string& b) {
    int d = std::abs(minutesOf(a) - minutesOf(b)) % 1440;
    return std::min(d, 1440 - d);
}

struct ZoneCase {
    const char* zone;
    double lat, lon;
    int year, month, day;
    const char* expected[5];  // Fajr, Dhuhr, Asr, Maghrib, Isha
};

// MWL, Shafii. A zone fault shows as 30, 45 or 60 minutes; the low-precision sun of the
// calculator stays within two minutes of the library's.
TEST(ZoneSchedule, EveryTimeInTheOffsetInForceThatDay) {
    const ZoneCase cases[] = {
        {"Europe/London", 51.5074, -0.1278, 2024, 3, 30, {"03:42", "12:05", "15:37", "18:31", "20:22"}},
        {"Europe/London", 51.5074, -0.1278, 2024, 3, 31, {"04:39", "13:05", "16:38", "19:33", "21:24"}},  // clocks forward
        {"Europe/London", 51.5074, -0.1278, 2024, 10, 27, {"04:53", "11:44", "14:12", "16:42", "18:28"}},  // back
        {"Europe/London", 51.5074, -0.1278, 2024, 6, 21, {"01:02", "13:02", "17:25", "21:22", "01:03"}},
        {"America/New_York", 40.7128, -74.006, 2024, 3, 10, {"05:44", "13:06", "16:24", "18:58", "20:24"}},
        {"America/New_York", 40.7128, -74.006, 2024, 11, 3, {"04:56", "11:40", "14:25", "16:49", "18:17"}},
        {"Australia/Sydney", -33.8688, 151.2093, 2024, 4, 7, {"04:49", "11:57", "15:13", "17:42", "19:00"}},
        {"Australia/Sydney", -33.8688, 151.2093, 2024, 10, 6, {"05:01", "12:43", "16:17", "19:02", "20:22"}},
        {"America/Santiago", -33.4489, -70.6693, 2024, 4, 7, {"05:37", "12:45", "16:00", "18:29", "19:47"}},
        {"America/Santiago", -33.4489, -70.6693, 2024, 9, 8, {"06:28", "13:40", "17:00", "19:30", "20:48"}},
        {"Asia/Kolkata", 28.6139, 77.209, 2024, 6, 21, {"03:50", "12:23", "15:55", "19:22", "20:50"}},
        {"Asia/Kathmandu", 27.7172, 85.324, 2024, 1, 1, {"05:31", "12:07", "15:01", "17:20", "18:38"}},
        {"Asia/Tehran", 35.6892, 51.389, 2024, 6, 21, {"03:00", "12:06", "15:56", "19:24", "21:05"}},
        {"Australia/Adelaide", -34.9285, 138.6007, 2024, 4, 7, {"05:09", "12:18", "15:33", "18:02", "19:21"}},
        {"America/St_Johns", 47.5615, -52.7126, 2024, 11, 3, {"05:04", "11:44", "14:13", "16:40", "18:18"}},
        {"Asia/Kabul", 34.5553, 69.2075, 2024, 3, 20, {"04:33", "12:01", "15:28", "18:05", "19:24"}},
    };
    for (const ZoneCase& c : cases) {
        auto zone = ve::TimeZone::find(c.zone);
        ASSERT_TRUE(zone) << c.zone;
        PrayerDay day = FunctionDaily::computeDay(FunctionDaily::calculatorFor(PrayerTimes::MWL, 0), c.year, c.month,
                                                  c.day, c.lat, c.lon, *zone);
        auto line = Function::splitString(FunctionDaily::prayersLine(day), '|');
        ASSERT_EQ(line.size(), 6u);
        for (int i = 0; i < 5; ++i)
            EXPECT_LE(apart(line[i + 1], c.expected[i]), 2)
                << c.zone << " " << c.year << "-" << c.month << "-" << c.day << " time " << i << ": " << line[i + 1]
                << " against " << c.expected[i];
    }
}

// JAKIM moved Subuh from 20° to 18° below the horizon in November 2019, which it
// announced as eight minutes later; MUIS rounds every time's seconds up, Zohor a minute
// more (the row is an independent computation with those rules).
TEST(ZoneSchedule, TheMalaysianAndSingaporeanRows) {
    const auto kl = ve::TimeZone::find("Asia/Kuala_Lumpur");
    PrayerDay jakim = FunctionDaily::computeDay(FunctionDaily::calculatorFor(PrayerTimes::JAKIM, 0), 2025, 3, 1, 3.139,
                                                101.6869, *kl);
    PrayerTimes at20 = FunctionDaily::calculatorFor(PrayerTimes::JAKIM, 0);
    at20.method_params[PrayerTimes::JAKIM].fajr_angle = 20;
    PrayerDay before = FunctionDaily::computeDay(at20, 2025, 3, 1, 3.139, 101.6869, *kl);
    auto now = Function::splitString(FunctionDaily::prayersLine(jakim), '|');
    auto then = Function::splitString(FunctionDaily::prayersLine(before), '|');
    EXPECT_EQ(minutesOf(now[1]) - minutesOf(then[1]), 8) << now[1] << " against " << then[1];
    EXPECT_EQ(minutesOf(now[1]) - minutesOf(now[0]), 10) << "imsak";

    PrayerDay muis = FunctionDaily::computeDay(FunctionDaily::calculatorFor(PrayerTimes::MUIS, 0), 2024, 3, 11, 1.2938,
                                               103.853, *ve::TimeZone::find("Asia/Singapore"));
    auto ours = Function::splitString(FunctionDaily::prayersLine(muis), '|');
    auto theirs = Function::splitString("05:45|05:55|13:16|16:23|19:18|20:27|", '|');
    for (int i = 0; i < 6; ++i) EXPECT_LE(apart(ours[i], theirs[i]), 1) << "MUIS field " << i;
}

// The evening before the clocks go back in London: tomorrow's Fajr is an hour further
// away than the clock times say, and the instants handed to the alarm service are UTC.
TEST(ZoneSchedule, TheCountdownCountsAClockChangeAtNight) {
    testing_support::SettingsSandbox sandbox;
    GlobalVariables* settings = GlobalVariables::getInstance();
    settings->latitude = 51.5074f;
    settings->longitude = -0.1278f;
    settings->timeZone = 0;
    settings->timeZoneId = "Europe/London";
    sandbox.store().setInteger("calculationMethod", PrayerTimes::MWL);
    sandbox.pinLocalIn("Europe/London", "2024-10-26T21:00:00");
    const std::string today = FunctionDaily::getPrayersTime(0), tomorrow = FunctionDaily::getPrayersTime(86400);
    auto fajr = Function::splitString(tomorrow, '|')[1];
    const int wall = minutesOf(fajr) + 24 * 60 - 21 * 60;
    const std::string countdown = FunctionDaily::countDownPrayer(today, tomorrow);
    EXPECT_EQ(Function::stringToSecond(countdown.substr(0, 8)), (wall + 60) * 60) << countdown << " to " << fajr;
    EXPECT_EQ(countdown.substr(9), "1");

    PrayerDay after = FunctionDaily::settingsDay(86400);
    EXPECT_EQ(after.utc[PrayerTimes::Fajr] % 86400 / 60, minutesOf(fajr)) << "GMT again: the instant is the clock time";
    auto instants = Function::splitString(FunctionDaily::prayersInstants(after), '|');
    ASSERT_EQ(instants.size(), 6u);
    EXPECT_EQ(std::stoll(instants[1]), after.utc[PrayerTimes::Fajr]);
    const long long imsak = std::stoll(instants[1]) - std::stoll(instants[0]);
    EXPECT_TRUE(imsak == 540 || imsak == 600) << "imsak 9.6 minutes before Fajr, on the minute: " << imsak;
    settings->timeZoneId.clear();
    settings->timeZone = 7;
}

}  // namespace
