#include "calendar/HijriCriteria.h"

#include <cmath>

#include "prayer/Astronomy.h"

namespace velmira {

namespace astro = astronomy;

namespace {
// The Julian Day at 0h UT of absolute day 0.
constexpr double kAbsDayEpochJd = 1721424.5;

std::optional<astro::CrescentAtSunset> crescent(const GeoPoint& p, int evening, double conjunction) {
    CivilDay d = civilDayOf(evening);
    return astro::crescentAtSunset(d.year, d.month, d.day, p.latitude, p.longitude, conjunction, false);
}
}  // namespace

const std::vector<GeoPoint>& territoryPoints(const std::string& countryCode) {
    // The ends and corners of each territory, where the Moon stands highest (the west and
    // south-west) or lowest, and the places where the sightings are made.
    static const std::vector<GeoPoint> indonesia = {
        {"Sabang", 5.8926, 95.3193},       {"Lhoknga", 5.4650, 95.2420},   {"Padang", -0.9471, 100.4172},
        {"Bengkulu", -3.7928, 102.2608},   {"Pelabuhan Ratu", -7.0245, 106.5468},
        {"Jakarta", -6.1754, 106.8272},    {"Pontianak", -0.0263, 109.3425}, {"Surabaya", -7.2575, 112.7521},
        {"Kupang", -10.1772, 123.6070},    {"Rote", -10.7500, 123.0500},   {"Makassar", -5.1477, 119.4327},
        {"Miangas", 5.5570, 126.5920},     {"Ambon", -3.6954, 128.1814},   {"Jayapura", -2.5337, 140.7181},
        {"Merauke", -8.4932, 140.4018},
    };
    static const std::vector<GeoPoint> malaysia = {
        {"Langkawi", 6.3500, 99.8000},     {"Kuala Lumpur", 3.1390, 101.6869}, {"Johor Bahru", 1.4655, 103.7578},
        {"Kuching", 1.5535, 110.3593},     {"Kota Kinabalu", 5.9804, 116.0735}, {"Tawau", 4.2447, 117.8912},
    };
    static const std::vector<GeoPoint> brunei = {
        {"Kuala Belait", 4.5836, 114.2312}, {"Bandar Seri Begawan", 4.9031, 114.9398},
    };
    static const std::vector<GeoPoint> singapore = {{"Singapore", 1.2903, 103.8520}};
    static const std::vector<GeoPoint> none;
    if (countryCode == "ID") return indonesia;
    if (countryCode == "MY") return malaysia;
    if (countryCode == "BN") return brunei;
    if (countryCode == "SG") return singapore;
    return none;
}

const GeoPoint& makkah() {
    static const GeoPoint p{"Makkah", 21.4225, 39.8262};
    return p;
}

CivilDay civilDayOf(int absDay) {
    CivilDay d{};
    astro::civilDate(kAbsDayEpochJd + absDay + 0.5, d.year, d.month, d.day);
    return d;
}

int absDayOfJulian(double jdUT, double longitude) {
    return static_cast<int>(std::floor(jdUT + longitude / 360.0 - kAbsDayEpochJd));
}

MabimsThresholds mabimsThresholds(int hijriYear, int hijriMonth) {
    if (hijriYear > 1443 || (hijriYear == 1443 && hijriMonth >= 9)) return {3.0, 6.4, 0.0};
    return {2.0, 3.0, 8.0};
}

bool meetsMabims(const MabimsThresholds& t, double altitude, double elongation, double ageHours) {
    if (altitude < t.altitude) return false;
    if (elongation >= t.elongation) return true;
    return t.ageHours > 0 && ageHours >= t.ageHours;
}

bool mabimsMetAnywhere(const std::vector<GeoPoint>& points, int evening, double conjunction,
                       const MabimsThresholds& t) {
    for (const GeoPoint& p : points) {
        auto c = crescent(p, evening, conjunction);
        if (c && c->ageHours > 0 && meetsMabims(t, c->apparentAltitude, c->elongation, c->ageHours)) return true;
    }
    return false;
}

bool moonSetsAfterSun(const GeoPoint& point, int evening, double conjunction) {
    auto c = crescent(point, evening, conjunction);
    return c && c->ageHours > 0 && c->apparentUpperLimb > 0;
}

bool moonSetsAfterSunAnywhere(const std::vector<GeoPoint>& points, int evening, double conjunction) {
    for (const GeoPoint& p : points)
        if (moonSetsAfterSun(p, evening, conjunction)) return true;
    return false;
}

namespace {
constexpr double kKhgtAltitude = 5.0, kKhgtElongation = 8.0;

// The instant the geocentric elongation reaches `degrees` after the conjunction (it
// grows about 12° a day from there).
double elongationReached(double conjunction, double degrees) {
    double t = conjunction;
    for (int i = 0; i < 6; ++i) {
        double step = (degrees - astro::elongationAt(t)) / 12.2;
        t += step;
        if (std::fabs(step) < 1e-4) break;
    }
    return t;
}

// Whether the 5°/8° pair is met at a sunset of the civil date `evening` on a 5° grid over
// the given longitudes and latitudes, with the sunset after `from` and before `before`
// (JD UT; 0 for no limit). Columns whose sunsets all fall before `from` are skipped.
bool khgtMetOnGrid(int evening, double conjunction, double lonFrom, double lonTo, double latFrom, double latTo,
                   double from, double before) {
    CivilDay d = civilDayOf(evening);
    double sixPm = kAbsDayEpochJd + evening + 0.75;
    for (double lon = lonFrom; lon <= lonTo; lon += 5.0) {
        double localSixPm = sixPm - lon / 360.0;  // sunsets within about four hours of it up to 60°
        if (localSixPm + 0.18 < from || (before > 0 && localSixPm - 0.18 >= before)) continue;
        for (double lat = latFrom; lat <= latTo; lat += 5.0) {
            auto c = astro::crescentAtSunset(d.year, d.month, d.day, lat, lon, conjunction, false);
            if (!c || c->sunset < from || (before > 0 && c->sunset >= before)) continue;
            if (c->apparentAltitude >= kKhgtAltitude && c->elongation >= kKhgtElongation) return true;
        }
    }
    return false;
}
}  // namespace

bool khgtMet(int evening, double conjunction) {
    double midnight = kAbsDayEpochJd + evening + 1.0;  // 24:00 UTC of the evening's date
    // Elongation grows from the conjunction on: until it reaches 8° nowhere can qualify.
    double reached = elongationReached(conjunction, kKhgtElongation);
    if (reached > midnight + 0.6) return false;
    if (khgtMetOnGrid(evening, conjunction, -180.0, 180.0, -60.0, 60.0, reached, midnight)) return true;
    // The exception: met on the American mainland after 24:00 UTC, with the conjunction
    // before dawn (the Sun 18° below the horizon) in New Zealand on the new day.
    CivilDay next = civilDayOf(evening + 1);
    auto dawn = astro::sunCrossing(next.year, next.month, next.day, -41.2866, 174.7756, -18.0, true);
    if (!dawn || conjunction >= *dawn) return false;
    return khgtMetOnGrid(evening, conjunction, -170.0, -35.0, -55.0, 60.0, reached, 0.0);
}

}  // namespace velmira
