#include "prayer/Astronomy.h"

#include <libnova/dynamical_time.h>
#include <libnova/earth.h>
#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/nutation.h>
#include <libnova/precession.h>
#include <libnova/refraction.h>
#include <libnova/sidereal_time.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace velmira::astronomy {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kAuKm = 149597870.7;
constexpr double kEarthRadiusKm = 6378.14;
constexpr double kEarthFlattening = 0.99664719;  // polar over equatorial radius
// Mean obliquity of the ecliptic at J2000, the frame libnova's series are given in.
constexpr double kObliquityJ2000 = 23.4392911;
// The Sun's upper limb on the horizon: 34' refraction and 16' semi-diameter.
constexpr double kSunsetAltitude = -0.8333;
constexpr double kHorizonRefraction = 34.0 / 60.0;
constexpr double kSampleStep = 0.5;  // days of dynamical time between samples

using Vec3 = std::array<double, 3>;

double wrap360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360.0 : a;
}
double wrap180(double a) {
    a = wrap360(a);
    return a >= 180.0 ? a - 360.0 : a;
}

Vec3 fromSpherical(double lonDeg, double latDeg, double r) {
    double cl = std::cos(latDeg * kRad);
    return {r * cl * std::cos(lonDeg * kRad), r * cl * std::sin(lonDeg * kRad), r * std::sin(latDeg * kRad)};
}
double norm(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double angleBetween(const Vec3& a, const Vec3& b) {
    double c = dot(a, b) / (norm(a) * norm(b));
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c))) / kRad;
}
// Rotation about the x axis by +eps: ecliptic to equatorial.
Vec3 eclipticToEquatorial(const Vec3& v, double epsDeg) {
    double c = std::cos(epsDeg * kRad), s = std::sin(epsDeg * kRad);
    return {v[0], c * v[1] - s * v[2], s * v[1] + c * v[2]};
}
Vec3 equatorialToEcliptic(const Vec3& v, double epsDeg) { return eclipticToEquatorial(v, -epsDeg); }

// A position vector in the J2000 ecliptic frame to the true equator and equinox of
// date (precession, then nutation); `aberration` degrees are added to the longitude.
Vec3 toApparentOfDate(const Vec3& eclipticJ2000, double jde, double aberration) {
    double r = norm(eclipticJ2000);
    Vec3 eq = eclipticToEquatorial(eclipticJ2000, kObliquityJ2000);
    ln_equ_posn j2000{std::atan2(eq[1], eq[0]) / kRad, std::asin(eq[2] / r) / kRad};
    j2000.ra = wrap360(j2000.ra);
    ln_equ_posn mean{};
    ln_get_equ_prec2(&j2000, kJ2000, jde, &mean);
    ln_nutation nut{};
    ln_get_nutation(jde, &nut);
    Vec3 ecl = equatorialToEcliptic(fromSpherical(mean.ra, mean.dec, r), nut.ecliptic);
    double lon = std::atan2(ecl[1], ecl[0]) / kRad + nut.longitude + aberration;
    double lat = std::asin(ecl[2] / r) / kRad;
    return eclipticToEquatorial(fromSpherical(lon, lat, r), nut.ecliptic + nut.obliquity);
}

// ΔT. libnova's table holds observed values up to 2000 and predictions after it that
// drift to about twice the real value by 2020; from 2000 the observed values (IERS,
// every five years, 2025 the latest), then the long-term parabola of Morrison and
// Stephenson with the 2050-2150 correction of Espenak and Meeus, joined linearly.
double deltaT(double jdUT) {
    constexpr double kJd2000 = 2451544.5;
    if (jdUT < kJd2000) return ln_get_dynamical_time_diff(jdUT);
    double year = 2000.0 + (jdUT - kJd2000) / 365.2425;
    static const double observed[] = {63.83, 64.69, 66.07, 67.64, 69.36, 69.10};  // 2000, 2005 .. 2025
    auto longTerm = [](double y) {
        double u = (y - 1820.0) / 100.0;
        return -20.0 + 32.0 * u * u - (y < 2150.0 ? 0.5628 * (2150.0 - y) : 0.0);
    };
    if (year < 2025.0) {
        int i = static_cast<int>((year - 2000.0) / 5.0);
        double f = (year - 2000.0 - 5.0 * i) / 5.0;
        return observed[i] + f * (observed[i + 1] - observed[i]);
    }
    if (year < 2050.0) return observed[5] + (year - 2025.0) / 25.0 * (longTerm(2050.0) - observed[5]);
    return longTerm(year);
}

double toJde(double jdUT) { return jdUT + deltaT(jdUT) / 86400.0; }

// Apparent geocentric equatorial vectors of date, km.
Vec3 moonVectorExact(double jde) {
    ln_rect_posn p{};
    ln_get_lunar_geo_posn(jde, &p, 0);
    return toApparentOfDate({p.X, p.Y, p.Z}, jde, 0.0);
}
Vec3 sunVectorExact(double jde) {
    ln_helio_posn earth{};
    ln_get_earth_helio_coords(jde, &earth);
    Vec3 v = fromSpherical(earth.L + 180.0, -earth.B, earth.R * kAuKm);
    return toApparentOfDate(v, jde, -20.4898 / 3600.0 / earth.R);
}

// Samples of one body every kSampleStep days, computed on first use and kept.
class Samples {
public:
    explicit Samples(Vec3 (*exact)(double)) : exact_(exact) {}
    Vec3 at(double jde) {
        double x = jde / kSampleStep;
        long long i0 = static_cast<long long>(std::floor(x));
        double u = x - static_cast<double>(i0);
        // Four-point Lagrange over the nodes i0-1 .. i0+2 (u from 0 to 1 between the middle two).
        const double w[4] = {-u * (u - 1) * (u - 2) / 6.0, (u + 1) * (u - 1) * (u - 2) / 2.0,
                             -(u + 1) * u * (u - 2) / 2.0, (u + 1) * u * (u - 1) / 6.0};
        Vec3 out{0, 0, 0};
        std::lock_guard<std::mutex> lock(mutex_);
        for (int k = 0; k < 4; ++k) {
            const Vec3& n = node(i0 - 1 + k);
            for (int c = 0; c < 3; ++c) out[c] += w[k] * n[c];
        }
        return out;
    }

    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        nodes_.clear();
    }
    void add(long long i, const Vec3& v) {
        std::lock_guard<std::mutex> lock(mutex_);
        nodes_.emplace(i, v);
    }

private:
    const Vec3& node(long long i) {
        auto it = nodes_.find(i);
        if (it == nodes_.end()) it = nodes_.emplace(i, exact_(static_cast<double>(i) * kSampleStep)).first;
        return it->second;
    }
    Vec3 (*exact_)(double);
    std::mutex mutex_;
    std::unordered_map<long long, Vec3> nodes_;
};

Samples& moonSamples() {
    static Samples s(moonVectorExact);
    return s;
}
Samples& sunSamples() {
    static Samples s(sunVectorExact);
    return s;
}

Vec3 moonVector(double jdUT) { return moonSamples().at(toJde(jdUT)); }
Vec3 sunVector(double jdUT) { return sunSamples().at(toJde(jdUT)); }

Equatorial toEquatorial(const Vec3& v) {
    double r = norm(v);
    return {wrap360(std::atan2(v[1], v[0]) / kRad), std::asin(v[2] / r) / kRad, r};
}
Ecliptic toEcliptic(const Vec3& v, double jdUT) {
    ln_nutation nut{};
    ln_get_nutation(toJde(jdUT), &nut);
    Vec3 e = equatorialToEcliptic(v, nut.ecliptic + nut.obliquity);
    return {wrap360(std::atan2(e[1], e[0]) / kRad), std::asin(e[2] / norm(e)) / kRad};
}

// The local sidereal angle (Greenwich apparent sidereal time plus east longitude), degrees.
double localSidereal(double jdUT, double longitude) {
    return wrap360(ln_get_apparent_sidereal_time(jdUT) * 15.0 + longitude);
}

// The observer's place on the Earth (sea level) in the equatorial frame of date, km.
Vec3 observerVector(double jdUT, double latitude, double longitude) {
    double u = std::atan(kEarthFlattening * std::tan(latitude * kRad));
    double rhoSin = kEarthFlattening * std::sin(u), rhoCos = std::cos(u);
    double theta = localSidereal(jdUT, longitude) * kRad;
    return {kEarthRadiusKm * rhoCos * std::cos(theta), kEarthRadiusKm * rhoCos * std::sin(theta),
            kEarthRadiusKm * rhoSin};
}

Horizontal horizontalOf(const Vec3& v, double jdUT, double latitude, double longitude) {
    double theta = localSidereal(jdUT, longitude) * kRad, phi = latitude * kRad;
    Vec3 up{std::cos(phi) * std::cos(theta), std::cos(phi) * std::sin(theta), std::sin(phi)};
    Vec3 north{-std::sin(phi) * std::cos(theta), -std::sin(phi) * std::sin(theta), std::cos(phi)};
    Vec3 east{-std::sin(theta), std::cos(theta), 0.0};
    double r = norm(v);
    double alt = std::asin(std::fmax(-1.0, std::fmin(1.0, dot(v, up) / r))) / kRad;
    return {wrap360(std::atan2(dot(v, east), dot(v, north)) / kRad), alt};
}

Vec3 minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The hour angle at which a body of declination dec stands at altitude h0; nothing when
// it never does that day.
std::optional<double> hourAngleAt(double h0, double dec, double latitude) {
    double c = (std::sin(h0 * kRad) - std::sin(latitude * kRad) * std::sin(dec * kRad)) /
               (std::cos(latitude * kRad) * std::cos(dec * kRad));
    if (c < -1.0 || c > 1.0) return std::nullopt;
    return std::acos(c) / kRad;
}

double refraction(double airlessAltitude) {
    // The formula holds down to a little below the horizon; deeper, nothing is seen anyway.
    if (airlessAltitude < -3.0) return 0.0;
    return ln_get_refraction_adj(airlessAltitude, 1010.0, 10.0);
}

}  // namespace

double julianDay(int year, int month, int day, double hoursUT) {
    ln_date d{year, month, day, 0, 0, 0.0};
    return ln_get_julian_day(&d) + hoursUT / 24.0;
}

void civilDate(double jdUT, int& year, int& month, int& day) {
    ln_date d{};
    ln_get_date(jdUT, &d);
    year = d.years;
    month = d.months;
    day = d.days;
}

double deltaTSeconds(double jdUT) { return deltaT(jdUT); }

std::array<double, 3> moonSample(long long node) {
    return moonVectorExact(static_cast<double>(node) * kSampleStep);
}

namespace {
constexpr char kSampleMagic[8] = {'V', 'M', 'O', 'O', 'N', 'S', '0', '1'};
constexpr size_t kSampleRecord = sizeof(int64_t) + 3 * sizeof(double);
}  // namespace

std::string encodeMoonSamples(const std::vector<std::pair<long long, std::array<double, 3>>>& samples) {
    std::string out(kSampleMagic, sizeof kSampleMagic);
    for (const auto& [node, v] : samples) {
        const int64_t i = node;
        out.append(reinterpret_cast<const char*>(&i), sizeof i);
        out.append(reinterpret_cast<const char*>(v.data()), 3 * sizeof(double));
    }
    return out;
}

bool addMoonSamples(const std::vector<uint8_t>& data) {
    if (data.size() < sizeof kSampleMagic || std::memcmp(data.data(), kSampleMagic, sizeof kSampleMagic) != 0 ||
        (data.size() - sizeof kSampleMagic) % kSampleRecord != 0)
        return false;
    std::vector<std::pair<int64_t, Vec3>> read;
    for (size_t at = sizeof kSampleMagic; at < data.size(); at += kSampleRecord) {
        int64_t i = 0;
        Vec3 v{};
        std::memcpy(&i, data.data() + at, sizeof i);
        std::memcpy(v.data(), data.data() + at + sizeof i, 3 * sizeof(double));
        // The Moon stays between 356 000 and 407 000 km from the Earth's centre.
        const double r = norm(v);
        if (!(r > 350000.0 && r < 410000.0)) return false;
        read.emplace_back(i, v);
    }
    for (const auto& [i, v] : read) moonSamples().add(i, v);
    return true;
}

void forgetSamples() {
    moonSamples().clear();
    sunSamples().clear();
}

Equatorial sun(double jdUT) { return toEquatorial(sunVector(jdUT)); }
Equatorial moon(double jdUT) { return toEquatorial(moonVector(jdUT)); }
Equatorial sunExact(double jdUT) { return toEquatorial(sunVectorExact(toJde(jdUT))); }
Equatorial moonExact(double jdUT) { return toEquatorial(moonVectorExact(toJde(jdUT))); }
Ecliptic moonEcliptic(double jdUT) { return toEcliptic(moonVector(jdUT), jdUT); }
Ecliptic sunEcliptic(double jdUT) { return toEcliptic(sunVector(jdUT), jdUT); }

Horizontal sunAt(double jdUT, double latitude, double longitude) {
    return horizontalOf(sunVector(jdUT), jdUT, latitude, longitude);
}

Horizontal moonAt(double jdUT, double latitude, double longitude) {
    return horizontalOf(minus(moonVector(jdUT), observerVector(jdUT, latitude, longitude)), jdUT, latitude, longitude);
}

double conjunctionNear(double jdUT) {
    constexpr double kSynodicMonth = 29.530588861;
    constexpr double kMeanNewMoon2000 = 2451550.09766;  // JDE of the mean new moon k = 0
    double k = std::round((jdUT - kMeanNewMoon2000) / kSynodicMonth);
    double t = kMeanNewMoon2000 + kSynodicMonth * k;
    t -= deltaTSeconds(t) / 86400.0;
    auto gap = [](double when) { return wrap180(moonEcliptic(when).longitude - sunEcliptic(when).longitude); };
    for (int i = 0; i < 8; ++i) {
        constexpr double h = 0.01;
        double g = gap(t);
        double rate = (gap(t + h) - gap(t - h)) / (2 * h);
        double step = g / rate;
        t -= step;
        if (std::fabs(step) < 1e-6) break;
    }
    return t;
}

double conjunctionAfter(double jdUT) {
    double c = conjunctionNear(jdUT);
    return c >= jdUT ? c : conjunctionNear(c + 29.53);
}

std::optional<double> sunCrossing(int year, int month, int day, double latitude, double longitude, double altitude,
                                  bool morning) {
    // From six in the morning or the evening, local mean time, following the Sun.
    double t = julianDay(year, month, day, morning ? 6.0 : 18.0) - longitude / 360.0;
    for (int i = 0; i < 8; ++i) {
        Equatorial s = sun(t);
        auto h0 = hourAngleAt(altitude, s.declination, latitude);
        if (!h0) return std::nullopt;
        double hourAngle = localSidereal(t, longitude) - s.rightAscension;
        double step = wrap180((morning ? -*h0 : *h0) - hourAngle) / 360.98564736629;
        t += step;
        if (std::fabs(step) < 1e-7) break;
    }
    return t;
}

std::optional<double> sunset(int year, int month, int day, double latitude, double longitude) {
    return sunCrossing(year, month, day, latitude, longitude, kSunsetAltitude, false);
}

double elongationAt(double jdUT) { return angleBetween(moonVector(jdUT), sunVector(jdUT)); }

std::optional<double> moonsetAfter(double jdUT, double latitude, double longitude) {
    double t = jdUT;
    for (int i = 0; i < 10; ++i) {
        Equatorial m = moon(t);
        double parallax = std::asin(kEarthRadiusKm / m.distanceKm) / kRad;
        auto h0 = hourAngleAt(0.7275 * parallax - kHorizonRefraction, m.declination, latitude);
        if (!h0) return std::nullopt;
        double hourAngle = localSidereal(t, longitude) - m.rightAscension;
        // The first step goes forward to the next setting; later ones only correct it.
        double gap = i == 0 ? wrap360(*h0 - hourAngle) : wrap180(*h0 - hourAngle);
        double step = gap / 347.81;  // the Moon's hour angle grows about 347.8° a day
        t += step;
        if (std::fabs(step) < 1e-7) break;
    }
    if (t < jdUT - 1e-5 || t > jdUT + 1.2) return std::nullopt;
    return t;
}

std::optional<CrescentAtSunset> crescentAtSunset(int year, int month, int day, double latitude, double longitude,
                                                 double conjunction, bool withMoonset) {
    auto set = sunset(year, month, day, latitude, longitude);
    if (!set) return std::nullopt;
    CrescentAtSunset c;
    c.sunset = *set;
    Vec3 m = moonVector(c.sunset), s = sunVector(c.sunset);
    Vec3 observer = observerVector(c.sunset, latitude, longitude);
    Vec3 topoMoon = minus(m, observer);
    c.geocentricAltitude = horizontalOf(m, c.sunset, latitude, longitude).altitude;
    c.altitude = horizontalOf(topoMoon, c.sunset, latitude, longitude).altitude;
    c.apparentAltitude = c.altitude + refraction(c.altitude);
    double semiDiameter = std::asin(1737.4 / norm(topoMoon)) / kRad;
    double upper = c.altitude + semiDiameter;
    c.apparentUpperLimb = upper + refraction(upper);
    c.elongation = angleBetween(m, s);
    c.topocentricElongation = angleBetween(topoMoon, minus(s, observer));
    c.ageHours = (c.sunset - conjunction) * 24.0;
    if (withMoonset) c.moonset = moonsetAfter(c.sunset, latitude, longitude);
    return c;
}

}  // namespace velmira::astronomy
