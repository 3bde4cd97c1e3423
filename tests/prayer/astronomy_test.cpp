// The Sun and the Moon against published values: the worked examples of Meeus'
// Astronomical Algorithms (2nd ed.) and announced conjunction instants.
#include "prayer/Astronomy.h"
#include "prayer/PrayerTimes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace astro = velmira::astronomy;

namespace {
// A dynamical-time instant of a worked example as UT.
double utOfDynamical(double jde) { return jde - astro::deltaTSeconds(jde) / 86400.0; }
double minutesBetween(double a, double b) { return std::fabs(a - b) * 1440.0; }
}  // namespace

// Example 47.a: the Moon on 1992 April 12, 0h TD. Meeus' own series are truncated
// (about 10" in longitude), ELP 2000-82B is complete: a few arcseconds apart.
TEST(Astronomy, MoonPositionOfMeeusExample47a) {
    double t = utOfDynamical(2448724.5);
    astro::Equatorial m = astro::moonExact(t);
    EXPECT_NEAR(m.rightAscension, 134.688470, 0.003);
    EXPECT_NEAR(m.declination, 13.768368, 0.002);
    EXPECT_NEAR(m.distanceKm, 368409.7, 15.0);
    astro::Ecliptic e = astro::moonEcliptic(t);
    EXPECT_NEAR(e.longitude, 133.162655, 0.005);
    EXPECT_NEAR(e.latitude, -3.229126, 0.002);
}

// Example 25.b: the Sun on 1992 October 13, 0h TD, from the complete VSOP87:
// α 13h13m30.749s, δ −7°47'01.74".
TEST(Astronomy, SunPositionOfMeeusExample25b) {
    astro::Equatorial s = astro::sunExact(utOfDynamical(2448908.5));
    EXPECT_NEAR(s.rightAscension, (13 + 13 / 60.0 + 30.749 / 3600.0) * 15.0, 0.0005);
    EXPECT_NEAR(s.declination, -(7 + 47 / 60.0 + 1.74 / 3600.0), 0.0005);
}

// The interpolated positions every caller uses stay on the series' own values.
TEST(Astronomy, InterpolatedPositionsFollowTheSeries) {
    for (double t : {2461088.1234, 2461089.77, 2451545.3}) {
        astro::Equatorial exact = astro::moonExact(t), fast = astro::moon(t);
        EXPECT_NEAR(fast.rightAscension, exact.rightAscension, 1.0 / 3600.0) << t;
        EXPECT_NEAR(fast.declination, exact.declination, 1.0 / 3600.0) << t;
        EXPECT_NEAR(fast.distanceKm, exact.distanceKm, 3.0) << t;
        astro::Equatorial sunExact = astro::sunExact(t), sunFast = astro::sun(t);
        EXPECT_NEAR(sunFast.rightAscension, sunExact.rightAscension, 0.1 / 3600.0) << t;
    }
}

// Conjunctions: Example 49.a (1977 February 18, 3h37m42s TD) and instants announced
// before the calendars' month starts.
TEST(Astronomy, ConjunctionInstants) {
    struct Case {
        const char* what;
        double published;  // JD UT
        double toleranceMinutes;
    };
    const Case cases[] = {
        {"Meeus 49.a", utOfDynamical(astro::julianDay(1977, 2, 18, 3 + 37 / 60.0 + 42 / 3600.0)), 1.0},
        // Ramadan 1447: 17 February 2026, 12:01 UTC.
        {"Ramadan 1447", astro::julianDay(2026, 2, 17, 12 + 1 / 60.0), 1.0},
        // Shawwal 1447: 19 March 2026, 08:23 WIB (01:23 UTC).
        {"Shawwal 1447", astro::julianDay(2026, 3, 19, 1 + 23 / 60.0), 1.0},
        // Jumada al-Akhirah 1446: 1 December 2024, 06:21:19 UTC.
        {"Jumada II 1446", astro::julianDay(2024, 12, 1, 6 + 21 / 60.0 + 19 / 3600.0), 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_LT(minutesBetween(astro::conjunctionNear(c.published + 3.0), c.published), c.toleranceMinutes) << c.what;
        EXPECT_LT(minutesBetween(astro::conjunctionAfter(c.published - 10.0), c.published), c.toleranceMinutes) << c.what;
    }
    double c = astro::julianDay(2026, 2, 17, 12 + 1 / 60.0);
    EXPECT_GT(astro::conjunctionAfter(c + 0.01), c + 29.0);
}

TEST(Astronomy, SunsetAndMoonset) {
    // Jakarta (Monas) on 17 February 2026: the prayer schedule's own sunset (an
    // independent low-precision solar series) agrees within a minute.
    auto set = astro::sunset(2026, 2, 17, -6.1754, 106.8272);
    ASSERT_TRUE(set);
    double times[PrayerTimes::TimesCount];
    PrayerTimes().get_prayer_times(2026, 2, 17, -6.1754, 106.8272, 7.0, times);
    EXPECT_LT(minutesBetween(*set, astro::julianDay(2026, 2, 17, times[PrayerTimes::Sunset] - 7.0)), 1.0);
    astro::Horizontal atSet = astro::sunAt(*set, -6.1754, 106.8272);
    EXPECT_NEAR(atSet.altitude, -0.8333, 0.01);
    EXPECT_NEAR(atSet.azimuth, 257.5, 2.0);  // a little south of west in February
    // No sunset at 80° north in midwinter.
    EXPECT_FALSE(astro::sunset(2026, 1, 1, 80.0, 15.0));
    // That evening the Moon, a few hours past conjunction, sets before the Sun.
    auto moonset = astro::moonsetAfter(*set - 0.2, -6.1754, 106.8272);
    ASSERT_TRUE(moonset);
    EXPECT_LT(*moonset, *set);
}

// The Moon at sunset as Indonesia's ministry published it before its announcements: the
// lowest and highest altitude (topocentric, refracted, the centre) and geocentric
// elongation over the territory, from Sabang to Merauke.
TEST(Astronomy, CrescentAtSunsetOverIndonesia) {
    struct Case {
        const char* what;
        int y, m, d;
        double lowAltitude, highAltitude, lowElongation, highElongation;
    };
    const Case cases[] = {
        // 1 Ramadan 1447, evening of 17 February 2026: −2.41° to −0.93°, elongation 0.94° to 1.89°.
        {"Ramadan 1447", 2026, 2, 17, -2.41, -0.93, 0.94, 1.89},
        // 1 Shawwal 1447, evening of 19 March 2026: 0.91° to 3.13°, elongation 4.54° to 6.10°.
        {"Shawwal 1447", 2026, 3, 19, 0.91, 3.13, 4.54, 6.10},
        // 1 Shawwal 1445, evening of 9 April 2024: 4°52'43" (Merauke) to 7°37'50" (Sabang);
        // elongation 8°30' to 10°19'.
        {"Shawwal 1445", 2024, 4, 9, 4.88, 7.63, 8.50, 10.32},
        // 1 Ramadan 1446, evening of 28 February 2025: 3.10° to 4.68°, elongation 4.78° to 6.40°.
        {"Ramadan 1446", 2025, 2, 28, 3.10, 4.68, 4.78, 6.40},
        // 1 Dhul-Hijjah 1440, evening of 1 August 2019: 2°04' to 3°57'.
        {"Dhul-Hijjah 1440", 2019, 8, 1, 2.07, 3.95, -1, -1},
        // 1 Ramadan 1445, evening of 10 March 2024: −0.33° to 0.83°, elongation 2.26° to 2.59°.
        {"Ramadan 1445", 2024, 3, 10, -0.33, 0.83, 2.26, 2.59},
    };
    // Sabang, Lhoknga, Jakarta, Pontianak, Kupang, Makassar, Miangas, Jayapura, Merauke.
    const double points[][2] = {{5.8926, 95.3193}, {5.4650, 95.2420}, {-6.1754, 106.8272}, {-0.0263, 109.3425},
                                {-10.1772, 123.6070}, {-5.1477, 119.4327}, {5.5570, 126.5920},
                                {-2.5337, 140.7181}, {-8.4932, 140.4018}};
    for (const Case& c : cases) {
        double conjunction = astro::conjunctionNear(astro::julianDay(c.y, c.m, c.d, 12.0));
        double lowAlt = 90, highAlt = -90, lowEl = 180, highEl = 0;
        for (const auto& p : points) {
            auto moon = astro::crescentAtSunset(c.y, c.m, c.d, p[0], p[1], conjunction);
            ASSERT_TRUE(moon) << c.what;
            lowAlt = std::min(lowAlt, moon->apparentAltitude);
            highAlt = std::max(highAlt, moon->apparentAltitude);
            lowEl = std::min(lowEl, moon->elongation);
            highEl = std::max(highEl, moon->elongation);
        }
        // Below the horizon the refraction formulas part a little more.
        double tolerance = c.highAltitude < 0 ? 0.3 : 0.2;
        EXPECT_NEAR(lowAlt, c.lowAltitude, tolerance) << c.what;
        EXPECT_NEAR(highAlt, c.highAltitude, tolerance) << c.what;
        if (c.lowElongation < 0) continue;
        EXPECT_NEAR(lowEl, c.lowElongation, 0.25) << c.what;
        EXPECT_NEAR(highEl, c.highElongation, 0.25) << c.what;
    }
}

// The samples' file form: what is written is read back and used; a file that is not one,
// or holds a vector no Moon could have, is refused whole.
TEST(Astronomy, MoonSamplesRoundTripAndDamagedFilesAreRefused) {
    const long long node = 2 * 2461100;  // 0h TT, early March 2026
    std::vector<std::pair<long long, std::array<double, 3>>> samples;
    for (long long i = node - 1; i <= node + 2; ++i) samples.emplace_back(i, astro::moonSample(i));
    std::string bytes = astro::encodeMoonSamples(samples);
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    astro::forgetSamples();
    ASSERT_TRUE(astro::addMoonSamples(data));
    const double t = 2461100.3;
    EXPECT_NEAR(astro::moon(t).rightAscension, astro::moonExact(t).rightAscension, 1.0 / 3600.0);

    std::vector<uint8_t> wrongMagic = data;
    wrongMagic[0] = 'X';
    EXPECT_FALSE(astro::addMoonSamples(wrongMagic));
    std::vector<uint8_t> cut(data.begin(), data.end() - 3);
    EXPECT_FALSE(astro::addMoonSamples(cut));
    std::vector<std::pair<long long, std::array<double, 3>>> far = {{node + 10, {1e6, 0, 0}}};
    std::string farBytes = astro::encodeMoonSamples(far);
    EXPECT_FALSE(astro::addMoonSamples(std::vector<uint8_t>(farBytes.begin(), farBytes.end())));
    astro::forgetSamples();
}
