// The Ministry of Religious Affairs' (Kemenag, Bimas Islam) published minutes against
// the Kemenag row, to the minute. Sources, dates and coordinates: docs/prayer-times.md.
#include <gtest/gtest.h>

#include <string>

#include "core/Function.h"
#include "engine/services/time_zone.h"
#include "prayer/FunctionDaily.h"

namespace {

struct Published {
    const char* place;
    double lat, lon;
    const char* zone;
    int year, month, day;
    // Imsak, Subuh, Terbit, Dhuha, Dzuhur, Ashar, Maghrib, Isya; "" where the source
    // gives no figure.
    const char* times[8];
};

const Published kPublished[] = {
    // 1 Ramadan 1446
    {"Kota Medan", 3.5952, 98.6722, "Asia/Jakarta", 2025, 3, 1, {"05:11", "05:21"}},
    {"DKI Jakarta", -6.1754, 106.8272, "Asia/Jakarta", 2025, 3, 1, {"04:33", "04:43"}},
    {"Kota Surabaya", -7.2575, 112.7521, "Asia/Jakarta", 2025, 3, 1, {"04:08", "04:18"}},
    {"Kota Denpasar", -8.65, 115.2167, "Asia/Makassar", 2025, 3, 1, {"04:57", "05:07"}},
    {"Kota Samarinda", -0.5022, 117.1536, "Asia/Makassar", 2025, 3, 1, {"04:55", "05:05"}},
    {"Kota Makassar", -5.1477, 119.4327, "Asia/Makassar", 2025, 3, 1, {"04:43", "04:53"}},
    // 1447: the first day's Maghrib, and days 6, 14 and 23
    {"DKI Jakarta", -6.1754, 106.8272, "Asia/Jakarta", 2026, 2, 19, {"", "", "", "", "", "", "18:18"}},
    {"DKI Jakarta", -6.1754, 106.8272, "Asia/Jakarta", 2026, 2, 23,
     {"04:32", "04:42", "05:55", "", "12:10", "15:17", "18:17"}},
    {"DKI Jakarta", -6.1754, 106.8272, "Asia/Jakarta", 2026, 3, 4,
     {"04:33", "04:43", "", "", "12:08", "15:09", "18:14", "19:23"}},
    {"DKI Jakarta", -6.1754, 106.8272, "Asia/Jakarta", 2026, 3, 13, {"04:33", "04:43", "", "", "12:06", "15:11", "18:10"}},
    // 5 Ramadan 1445
    {"Kota Bandung", -6.9175, 107.6191, "Asia/Jakarta", 2024, 3, 16, {"04:29", "04:39"}},
    {"Kota Surakarta", -7.5667, 110.8167, "Asia/Jakarta", 2024, 3, 16, {"04:16", "04:26"}},
    {"Kabupaten Sleman", -7.7167, 110.35, "Asia/Jakarta", 2024, 3, 16, {"04:18", "04:28"}},
    {"Kota Surabaya", -7.2575, 112.7521, "Asia/Jakarta", 2024, 3, 16, {"04:09", "04:19"}},
    {"Kota Denpasar", -8.65, 115.2167, "Asia/Makassar", 2024, 3, 16, {"04:58", "05:08"}},
    {"Kota Mataram", -8.5833, 116.1167, "Asia/Makassar", 2024, 3, 16, {"04:55", "05:05"}},
    {"Kota Jayapura", -2.5337, 140.7181, "Asia/Jayapura", 2024, 3, 16, {"04:18", "04:28"}},
};

}  // namespace

TEST(PublishedSchedules, TheKemenagRowGivesTheMinistrysMinutes) {
    static const PrayerTimes::TimeID kColumns[] = {PrayerTimes::Fajr,  PrayerTimes::Sunrise, PrayerTimes::Dhuha,
                                                   PrayerTimes::Dhuhr, PrayerTimes::Asr,     PrayerTimes::Maghrib,
                                                   PrayerTimes::Isha};
    for (const Published& p : kPublished) {
        PrayerDay day = FunctionDaily::computeDay(FunctionDaily::calculatorFor(PrayerTimes::Kemenag, 0), p.year,
                                                  p.month, p.day, p.lat, p.lon, *ve::TimeZone::find(p.zone));
        std::string ours[8] = {PrayerTimes::float_time_to_time24(day.hours[PrayerTimes::Fajr] - day.imsak_minutes / 60)};
        for (int i = 0; i < 7; ++i) ours[i + 1] = PrayerTimes::float_time_to_time24(day.hours[kColumns[i]]);
        for (int i = 0; i < 8; ++i) {
            if (!p.times[i] || !*p.times[i]) continue;
            EXPECT_EQ(ours[i], p.times[i]) << p.place << " " << p.year << "-" << p.month << "-" << p.day << " column " << i;
        }
    }
}

// The Ministry's rule for places above 250 m: sunrise earlier and Maghrib later by the
// minutes of the elevation's band; the other times stay.
TEST(PublishedSchedules, TheElevationMovesTerbitAndMaghribByItsBand) {
    const struct { double metres; int minutes; } kBands[] = {{0, 0},    {250, 0},   {251, 1},  {700, 1},  {701, 2},
                                                             {1000, 2}, {1299, 3},  {1500, 4}, {1800, 5}, {2400, 6},
                                                             {4000, 6}};
    for (const auto& band : kBands) EXPECT_EQ(PrayerTimes::elevation_minutes(band.metres), band.minutes) << band.metres;

    const auto zone = ve::TimeZone::find("Asia/Jakarta");
    PrayerTimes low = FunctionDaily::calculatorFor(PrayerTimes::Kemenag, 0);
    PrayerTimes high = low;
    high.elevation = 1100;  // about Kota Batu's
    PrayerDay a = FunctionDaily::computeDay(low, 2026, 2, 23, -7.87, 112.52, *zone);
    PrayerDay b = FunctionDaily::computeDay(high, 2026, 2, 23, -7.87, 112.52, *zone);
    for (int i = 0; i < PrayerTimes::TimesCount; ++i) {
        double shift = (b.hours[i] - a.hours[i]) * 60;
        double expected = i == PrayerTimes::Sunrise ? -3 : i == PrayerTimes::Maghrib ? 3 : 0;
        EXPECT_NEAR(shift, expected, 1e-6) << "time " << i;
    }
    // Only the Ministry's row applies the bands.
    PrayerTimes mwl = FunctionDaily::calculatorFor(PrayerTimes::MWL, 0);
    PrayerTimes mwlHigh = mwl;
    mwlHigh.elevation = 1100;
    EXPECT_DOUBLE_EQ(FunctionDaily::computeDay(mwl, 2026, 2, 23, -7.87, 112.52, *zone).hours[PrayerTimes::Maghrib],
                     FunctionDaily::computeDay(mwlHigh, 2026, 2, 23, -7.87, 112.52, *zone).hours[PrayerTimes::Maghrib]);
}
