#include <gtest/gtest.h>

#include <cmath>

#include "core/Function.h"
#include "prayer/FunctionDaily.h"
#include "prayer/PrayerTimes.h"

namespace {

struct Day { int year, month, day; };

std::string lineFor(Day d, float lat, float lon, int tz, int method, int juristic, double* times = nullptr) {
    double local[PrayerTimes::TimesCount];
    double* t = times ? times : local;
    PrayerTimes calculator = FunctionDaily::calculatorFor(method, juristic);
    calculator.get_prayer_times(d.year, d.month, d.day, lat, lon, tz, t);
    return FunctionDaily::prayersLine(t);
}

TEST(PrayerTimes, WorkedExamples) {
    struct Case { Day day; float lat, lon; int tz, method, juristic; const char* line; };
    for (const Case& c : std::vector<Case>{
             {{2024, 1, 1}, -6.122312f, 103.121597f, 7, 5, 0, "04:24|04:34|12:11|15:38|18:25|19:39|"},
             {{2024, 6, 21}, -6.122312f, 103.121597f, 7, 5, 0, "04:45|04:55|12:09|15:31|18:02|19:15|"},
             {{2024, 3, 11}, -6.2f, 106.8f, 7, 3, 1, "04:39|04:49|12:03|16:19|18:08|19:13|"},
             // The sun never reaches 18 or 17 degrees below the horizon: Fajr and Isha
             // fall at the middle of the night.
             {{2024, 6, 21}, 51.5f, -0.12f, 1, 3, 0, "00:53|01:02|13:02|17:25|21:22|01:02|"},
         }) {
        EXPECT_EQ(lineFor(c.day, c.lat, c.lon, c.tz, c.method, c.juristic), c.line) << c.lat << "," << c.lon;
    }
}

TEST(PrayerTimes, StoredChoicesOutsideTheTablesComputeWithEgyptianAndShafii) {
    const Day day{2024, 3, 11};
    const std::string egyptianShafii = lineFor(day, -6.2f, 106.8f, 7, 5, 0);
    for (int method : {6, 10, 99, -1}) EXPECT_EQ(lineFor(day, -6.2f, 106.8f, 7, method, 0), egyptianShafii) << method;
    for (int juristic : {2, -1, 40}) EXPECT_EQ(lineFor(day, -6.2f, 106.8f, 7, 5, juristic), egyptianShafii) << juristic;
    EXPECT_NE(lineFor(day, -6.2f, 106.8f, 7, 5, 1), egyptianShafii) << "Hanafi moves Asr";
    PrayerTimes direct;
    direct.calc_method = static_cast<PrayerTimes::CalculationMethod>(42);  // set past the mapping
    double times[PrayerTimes::TimesCount];
    direct.get_prayer_times(2024, 3, 11, -6.2f, 106.8f, 7, times);
    EXPECT_EQ(FunctionDaily::prayersLine(times), egyptianShafii);
}

TEST(PrayerTimes, MaghribAndIshaFollowEachMethodsRule) {
    for (Day day : {Day{2024, 1, 1}, Day{2024, 6, 21}, Day{2024, 9, 23}}) {
        for (int method = 0; method <= 5; ++method) {
            double t[PrayerTimes::TimesCount];
            lineFor(day, 21.42f, 39.83f, 3, method, 0, t);
            if (method == PrayerTimes::IthnaAshari) {
                EXPECT_GT(t[PrayerTimes::Maghrib], t[PrayerTimes::Sunset]) << "4 degrees below the horizon";
            } else {
                EXPECT_DOUBLE_EQ(t[PrayerTimes::Maghrib], t[PrayerTimes::Sunset]) << method;
            }
            if (method == PrayerTimes::UmmAlQura) {
                EXPECT_DOUBLE_EQ(t[PrayerTimes::Isha] - t[PrayerTimes::Maghrib], 1.5);
            }
        }
    }
}

TEST(PrayerTimes, TimesRoundToTheNearestMinuteAndWrapAtMidnight) {
    struct Case { double hours; const char* text; };
    for (const Case& c : std::vector<Case>{{12 + 29.9 / 3600, "12:00"},
                                           {12 + 30.1 / 3600, "12:01"},
                                           {12 + 59.0 / 60 + 29.9 / 3600, "12:59"},
                                           {12 + 59.0 / 60 + 30.1 / 3600, "13:00"},
                                           {23 + 59.0 / 60 + 40.0 / 3600, "00:00"},
                                           {24.5, "00:30"},
                                           {-0.5, "23:30"},
                                           {NAN, ""}}) {
        EXPECT_EQ(PrayerTimes::float_time_to_time24(c.hours), c.text) << c.hours;
    }
}

TEST(PrayerTimes, ImsakIsNineOrTenMinutesBeforeFajr) {
    for (int day = 1; day <= 28; day += 3) {
        std::string line = lineFor({2024, 5, day}, -6.2f, 106.8f, 7, 5, 0);
        int imsak = std::stoi(line.substr(0, 2)) * 60 + std::stoi(line.substr(3, 2));
        int fajr = std::stoi(line.substr(6, 2)) * 60 + std::stoi(line.substr(9, 2));
        EXPECT_TRUE(fajr - imsak == 9 || fajr - imsak == 10) << line;
    }
}

TEST(PrayerTimes, TheDefaultPlaceHasEveryTimeOnEveryDayOfTheYear) {
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            std::string line = lineFor({2024, month, day}, -6.122312f, 103.121597f, 7, 5, 0);
            EXPECT_EQ(line.size(), 36u) << month << "-" << day << ": " << line;
        }
    }
}

TEST(PrayerTimes, UncomputableTimesLeaveEmptyFields) {
    // Svalbard at midsummer: the sun neither sets nor rises, so nothing measured from
    // sunrise or sunset can be placed; Dhuhr still can.
    std::string line = lineFor({2024, 6, 21}, 78.2f, 15.6f, 1, 3, 0);
    std::vector<std::string> fields;
    for (std::size_t start = 0, bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
        fields.push_back(line.substr(start, bar - start));
    ASSERT_EQ(fields.size(), 6u) << line;
    EXPECT_EQ(fields[1], "") << line;
    EXPECT_EQ(fields[2].size(), 5u) << line;
    EXPECT_EQ(fields[4], "") << line;
}

TEST(PrayerTimes, TheJulianDateOfKnownDays) {
    EXPECT_DOUBLE_EQ(PrayerTimes::get_julian_date(2000, 1, 1), 2451544.5);
    EXPECT_DOUBLE_EQ(PrayerTimes::get_julian_date(2024, 3, 1) - PrayerTimes::get_julian_date(2024, 2, 28), 2);
    EXPECT_DOUBLE_EQ(PrayerTimes::get_julian_date(1582, 10, 15), 2299160.5);
}

TEST(PrayerTimes, TheLocalDayOfTheTimeStampDecidesNotTheTimeOfDay) {
    // TZ is UTC in the tests: every instant of 11 March 2024 gives that day's times.
    const std::string expected = lineFor({2024, 3, 11}, -6.2f, 106.8f, 7, 3, 1);
    for (long secondOfDay : {0L, 43200L, 86399L}) {
        PrayerTimes calculator = FunctionDaily::calculatorFor(3, 1);
        double times[PrayerTimes::TimesCount];
        calculator.get_prayer_times(1710115200L + secondOfDay, -6.2f, 106.8f, 7, times);
        EXPECT_EQ(FunctionDaily::prayersLine(times), expected) << secondOfDay;
    }
}

}  // namespace

namespace {

// The day's times come from the sun at five moments, computed together; each must
// agree with the single-moment formulas of compute_time, compute_mid_day and compute_asr.
TEST(PrayerTimes, TheDaysTimesAgreeWithTheSingleMomentFormulas) {
    for (int method : {PrayerTimes::IthnaAshari, PrayerTimes::MWL}) {
        for (int lat = -45; lat <= 45; lat += 15) {  // where every angle is reached all year
            for (int day = 1; day <= 360; day += 7) {
                PrayerTimes p(static_cast<PrayerTimes::CalculationMethod>(method), PrayerTimes::Hanafi,
                              PrayerTimes::None, 0);
                double times[PrayerTimes::TimesCount];
                p.get_prayer_times(2024, 1 + day / 31, 1 + day % 28, lat, 100.0, 0, times);
                double shift = -100.0 / 15;
                const PrayerTimes::MethodConfig& m = p.method_params[method];
                EXPECT_NEAR(times[PrayerTimes::Fajr], p.compute_time(180 - m.fajr_angle, 5 / 24.0) + shift, 1e-9);
                EXPECT_NEAR(times[PrayerTimes::Sunrise], p.compute_time(180 - 0.833, 6 / 24.0) + shift, 1e-9);
                EXPECT_NEAR(times[PrayerTimes::Dhuhr], p.compute_mid_day(12 / 24.0) + shift, 1e-9);
                EXPECT_NEAR(times[PrayerTimes::Asr], p.compute_asr(2, 13 / 24.0) + shift, 1e-9);
                EXPECT_NEAR(times[PrayerTimes::Sunset], p.compute_time(0.833, 18 / 24.0) + shift, 1e-9);
                if (method == PrayerTimes::IthnaAshari) {
                    EXPECT_NEAR(times[PrayerTimes::Maghrib], p.compute_time(4.0, 18 / 24.0) + shift, 1e-9);
                }
                EXPECT_NEAR(times[PrayerTimes::Isha], p.compute_time(m.isha_value, 18 / 24.0) + shift, 1e-9);
            }
        }
    }
}

}  // namespace

// In the polar night the sun's noon stays below the horizon: no shadow, no Asr (the
// field is empty like every other time the sun does not give), while at 66° in
// December, with the sun just above the horizon at noon, Asr is still a time.
TEST(PrayerTimes, NoAsrWhenTheSunNeverRises) {
    const Day december{2024, 12, 21};
    for (float lat : {70.0f, 80.0f, -75.0f}) {
        const Day day = lat > 0 ? december : Day{2024, 6, 21};
        EXPECT_EQ(Function::splitString(lineFor(day, lat, 16.0f, 1, 3, 0), '|')[3], "") << lat;
    }
    EXPECT_NE(Function::splitString(lineFor(december, 66.0f, 16.0f, 1, 3, 0), '|')[3], "");
}
