// The Qibla by the sun: the Kaaba transits of 2026 against the ministry's published
// minutes, and the moments the Sun stands in (and opposite) the Qibla direction for
// several cities against a separate computation written here (the Sun from the
// low-precision formulas of the Astronomical Almanac, the azimuth by spherical
// trigonometry, the crossings found minute by minute).
#include "prayer/QiblaSun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Function.h"
#include "prayer/Astronomy.h"

namespace qibla = velmira::qibla;
namespace astro = velmira::astronomy;

namespace {

constexpr double kRad = M_PI / 180;

// The Sun's azimuth (from north through east) and altitude, degrees, after the
// Astronomical Almanac's low-precision formulas (good to about 0.01°).
void almanacSun(double jd, double latitude, double longitude, double& azimuth, double& altitude) {
    const double n = jd - 2451545.0;
    const double L = std::fmod(280.460 + 0.9856474 * n, 360.0);
    const double g = std::fmod(357.528 + 0.9856003 * n, 360.0) * kRad;
    const double lambda = (L + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * kRad;
    const double epsilon = (23.439 - 0.0000004 * n) * kRad;
    const double ra = std::atan2(std::cos(epsilon) * std::sin(lambda), std::cos(lambda));
    const double dec = std::asin(std::sin(epsilon) * std::sin(lambda));
    const double gmst = std::fmod(280.46061837 + 360.98564736629 * n, 360.0);
    const double H = (gmst + longitude) * kRad - ra;
    const double phi = latitude * kRad;
    altitude = std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(H)) / kRad;
    azimuth = std::atan2(-std::sin(H), std::tan(dec) * std::cos(phi) - std::sin(phi) * std::cos(H)) / kRad;
    if (azimuth < 0) azimuth += 360;
}

// The minutes of the day (local clock) when the almanac Sun's azimuth passes `target`
// in daylight, by linear interpolation between whole minutes.
std::vector<double> almanacCrossings(int y, int m, int d, double lat, double lon, double offsetHours, double target) {
    std::vector<double> out;
    const double start = astro::julianDay(y, m, d) - offsetHours / 24;
    auto gap = [&](int minute, double* alt) {
        double az, altitude;
        almanacSun(start + minute / 1440.0, lat, lon, az, altitude);
        if (alt) *alt = altitude;
        return std::remainder(az - target, 360.0);
    };
    double previous = gap(0, nullptr);
    for (int minute = 1; minute <= 1440; ++minute) {
        double alt;
        const double now = gap(minute, &alt);
        if (previous * now < 0 && std::fabs(previous - now) < 180 && alt > 0)
            out.push_back(minute - 1 + previous / (previous - now));
        previous = now;
    }
    return out;
}

double localMinutes(double jdUT, int y, int m, int d, double offsetHours) {
    return (jdUT - (astro::julianDay(y, m, d) - offsetHours / 24)) * 1440;
}

TEST(QiblaSun, TheKaabaTransitsOf2026AreThePublishedDaysAndMinutes) {
    // Rashdul Qibla 2026 as the Ministry of Religious Affairs publishes it: 27 (and 28)
    // May at 16:18 WIB, 15 (and 16) July at 16:27 WIB (UTC+7).
    const auto passages = qibla::kaabaPassages(2026);
    ASSERT_EQ(passages.size(), 2u);
    const struct {
        const qibla::KaabaTransit& transit;
        int month, day, minutes;
    } published[] = {{passages[0].before, 5, 27, 16 * 60 + 18}, {passages[0].after, 5, 28, 16 * 60 + 18},
                     {passages[1].before, 7, 15, 16 * 60 + 27}, {passages[1].after, 7, 16, 16 * 60 + 27}};
    for (const auto& p : published) {
        EXPECT_NEAR(localMinutes(p.transit.jdUT, 2026, p.month, p.day, 7), p.minutes, 1.0) << p.month << "/" << p.day;
        EXPECT_LT(p.transit.zenithDistance, 0.15);  // the Sun within a tenth of a degree or so of the zenith
    }
    // The transits of the neighbouring years fall on the same minutes.
    for (int year : {2024, 2025, 2027}) {
        const auto other = qibla::kaabaPassages(year);
        ASSERT_EQ(other.size(), 2u) << year;
        int y, m, d;
        astro::civilDate(other[0].nearer().jdUT + 7.0 / 24, y, m, d);
        EXPECT_EQ(m, 5);
        EXPECT_TRUE(d == 27 || d == 28) << year << " " << d;
        EXPECT_NEAR(localMinutes(other[0].nearer().jdUT, y, m, d, 7), 16 * 60 + 18, 1.0) << year;
        astro::civilDate(other[1].nearer().jdUT + 7.0 / 24, y, m, d);
        EXPECT_EQ(m, 7);
        EXPECT_TRUE(d == 15 || d == 16) << year << " " << d;
        EXPECT_NEAR(localMinutes(other[1].nearer().jdUT, y, m, d, 7), 16 * 60 + 27, 1.0) << year;
    }
}

TEST(QiblaSun, TheSunInAndOppositeTheQiblaDirectionAgreesWithASeparateComputation) {
    const struct City {
        const char* name;
        double lat, lon, offset;
        int y, m, d;
        size_t inQibla, opposite;  // how many moments the day has in daylight
    } cities[] = {
        {"Jakarta", -6.175, 106.827, 7, 2026, 3, 5, 1, 0},
        {"Jakarta", -6.175, 106.827, 7, 2026, 11, 28, 0, 1},
        {"Surabaya", -7.2575, 112.7521, 7, 2026, 6, 21, 1, 0},
        {"London", 51.5072, -0.1276, 1, 2026, 6, 21, 1, 1},
        {"New York", 40.7128, -74.006, -4, 2026, 6, 21, 1, 1},
        {"Tokyo", 35.6762, 139.6503, 9, 2026, 6, 21, 1, 1},
        {"Cape Town", -33.9249, 18.4241, 2, 2026, 6, 21, 1, 0},
        {"Karachi", 24.8607, 67.0011, 5, 2026, 9, 1, 1, 1},
    };
    for (const City& c : cities) {
        const auto shadows = qibla::qiblaShadows(c.y, c.m, c.d, c.lat, c.lon, static_cast<long>(c.offset * 3600));
        const double q = Function::qibla(c.lat, c.lon);
        EXPECT_DOUBLE_EQ(shadows.qibla, q);
        const auto in = almanacCrossings(c.y, c.m, c.d, c.lat, c.lon, c.offset, q);
        const auto opposite = almanacCrossings(c.y, c.m, c.d, c.lat, c.lon, c.offset, std::fmod(q + 180, 360));
        ASSERT_EQ(shadows.sunInQibla.size(), in.size()) << c.name << " " << c.m << "/" << c.d;
        ASSERT_EQ(shadows.sunOpposite.size(), opposite.size()) << c.name << " " << c.m << "/" << c.d;
        EXPECT_EQ(in.size(), c.inQibla) << c.name;
        EXPECT_EQ(opposite.size(), c.opposite) << c.name;
        for (size_t i = 0; i < in.size(); ++i)
            EXPECT_NEAR(localMinutes(shadows.sunInQibla[i].jdUT, c.y, c.m, c.d, c.offset), in[i], 1.0) << c.name;
        for (size_t i = 0; i < opposite.size(); ++i)
            EXPECT_NEAR(localMinutes(shadows.sunOpposite[i].jdUT, c.y, c.m, c.d, c.offset), opposite[i], 1.0)
                << c.name;
        for (const auto& m : shadows.sunInQibla) EXPECT_GT(m.altitude, 0) << c.name;
    }
}

}  // namespace
