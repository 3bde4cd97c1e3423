#include "prayer/PrayerTimes.h"

#include <cmath>
#include <ctime>

namespace {
constexpr double kRad = M_PI / 180.0;
constexpr double kDeg = 180.0 / M_PI;

double dcos(double d) { return std::cos(d * kRad); }
double dtan(double d) { return std::tan(d * kRad); }
double darcsin(double x) { return std::asin(x) * kDeg; }
double darccos(double x) { return std::acos(x) * kDeg; }
double darctan2(double y, double x) { return std::atan2(y, x) * kDeg; }
double darccot(double x) { return std::atan(1.0 / x) * kDeg; }

// The day's computation and the formatting are built for three instruction sets, and
// the best one the processor has is chosen at load time (mostly for the rounding
// instructions behind floor); each copy has the functions it calls inlined. Without
// multiply-add contraction (see CMakeLists.txt) every copy gives the same results.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VELMIRA_MATH_CLONES __attribute__((flatten, target_clones("arch=x86-64-v3", "sse4.1", "default")))
#else
#define VELMIRA_MATH_CLONES
#endif

// The sun's altitude (as a negative angle) at which a shadow is `step` times an
// object's length plus the noon shadow. With the sun's noon at or below the horizon
// (|latitude - declination| of 90° or more: the polar night) no shadow ever has that
// length: the cotangent would turn into a depression angle and a time in the dark, so
// there is no Asr (NaN).
double asr_angle(int step, double latitude, double declination) {
    const double noonDistance = std::fabs(latitude - declination);
    if (noonDistance >= 90) return std::nan("");
    return -darccot(step + dtan(noonDistance));
}

// Starting guesses of the one iteration, in hours.
constexpr double kGuesses[PrayerTimes::TimesCount] = {5, 6, 12, 13, 18, 18, 18, 6.5};
// Dhuha's altitude of the sun above the eastern horizon, degrees.
constexpr double kDhuhaAltitude = 4.5;
}  // namespace

PrayerTimes::PrayerTimes(CalculationMethod method, JuristicMethod asr, AdjustingMethod high_lats, double dhuhr)
    : method_params{
          {16.0, false, 4.0, false, 14.0},  // Ithna Ashari
          {18.0, true, 0.0, false, 18.0},   // University of Islamic Sciences, Karachi
          {15.0, true, 0.0, false, 15.0},   // ISNA
          {18.0, true, 0.0, false, 17.0},   // Muslim World League
          {19.0, true, 0.0, true, 90.0},    // Umm al-Qura, Makkah
          {19.5, true, 0.0, false, 17.5},   // Egyptian General Authority of Survey
          {18.0, true, 0.0, false, 17.0},   // Custom
          {20.0, true, 0.0, false, 18.0, 1.0},  // Kemenag RI (Indonesia): sunrise and sunset at -1°
          {18.0, true, 0.0, false, 18.0},   // JAKIM (Malaysia), Subuh at 18° since November 2019
          {20.0, true, 0.0, false, 18.0},   // MUIS (Singapore)
      },
      calc_method(method),
      asr_juristic(asr),
      adjust_high_lats(high_lats),
      dhuhr_minutes(dhuhr) {}

const PrayerTimes::MethodAdjustments& PrayerTimes::method_adjustments(CalculationMethod method) {
    // Fajr, Sunrise, Dhuhr, Asr, Sunset, Maghrib, Isha, Dhuha; imsak; rounding. The
    // authorities' own figures and where they publish them: docs/prayer-times.md.
    constexpr Rounding N = RoundNearest, U = RoundUp, D = RoundDown;
    static const MethodAdjustments kNone{{0, 0, 0, 0, 0, 0, 0, 0}, 9.6};
    // Seconds rounded up and 2 minutes added; Dzuhur 3; Terbit's seconds dropped, then
    // 2 minutes taken off; imsak 10 minutes before the rounded Subuh.
    static const MethodAdjustments kKemenag{{2, -2, 3, 2, 0, 2, 2, 2}, 10, {U, D, U, U, N, U, U, U}, true};
    static const MethodAdjustments kJakim{{2, -2, 2, 2, 0, 2, 2, 0}, 10};
    // Every time's seconds rounded up (sunrise's dropped), Zohor one minute more.
    static const MethodAdjustments kMuis{{0, 0, 1, 0, 0, 0, 0, 0}, 10, {U, D, U, U, N, U, U, U}};
    switch (method) {
        case Kemenag: return kKemenag;
        case JAKIM: return kJakim;
        case MUIS: return kMuis;
        default: return kNone;
    }
}

int PrayerTimes::elevation_minutes(double metres) {
    static const double kLimits[] = {250, 700, 1000, 1300, 1700, 2000, 2500};
    int minutes = 0;
    while (minutes < 6 && metres > kLimits[minutes]) ++minutes;
    return minutes;
}

void PrayerTimes::get_prayer_times(long date, double lat, double lon, double tz, double* times) {
    std::time_t t = static_cast<std::time_t>(date);
    std::tm local{};
    localtime_r(&t, &local);
    get_prayer_times(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, lat, lon, tz, times);
}

void PrayerTimes::get_prayer_times(int year, int month, int day, double lat, double lon, double tz,
                                   double* times) {
    latitude = lat;
    longitude = lon;
    timezone = tz;
    julian_date = get_julian_date(year, month, day) - longitude / 360.0;
    compute_day_times(times);
}

void PrayerTimes::get_float_time_parts(double time, int& hours, int& minutes) {
    time = fix_hour(time + 0.5 / 60.0);  // round to the nearest minute
    hours = static_cast<int>(std::floor(time));
    minutes = static_cast<int>(std::floor((time - hours) * 60.0));
}

VELMIRA_MATH_CLONES void PrayerTimes::append_time24(std::string& out, double time) {
    if (std::isnan(time)) return;
    int hours, minutes;
    get_float_time_parts(time, hours, minutes);
    char text[5] = {static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10), ':',
                    static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10)};
    out.append(text, 5);
}

std::string PrayerTimes::float_time_to_time24(double time) {
    std::string text;
    append_time24(text, time);
    return text;
}

double PrayerTimes::get_julian_date(int year, int month, int day) {
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    double a = std::floor(year / 100.0);
    double b = 2 - a + std::floor(a / 4.0);
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

double PrayerTimes::dsin(double d) { return std::sin(d * kRad); }

double PrayerTimes::fix_angle(double a) {
    a = a - 360.0 * std::floor(a * (1.0 / 360.0));
    return a < 0 ? a + 360.0 : a;
}

double PrayerTimes::fix_hour(double a) {
    a = a - 24.0 * std::floor(a * (1.0 / 24.0));
    return a < 0 ? a + 24.0 : a;
}

namespace {

// The angles behind the sun's position at d days after 2000 January 1.5, with
// their sines and cosines.
struct SunAngles {
    double d, q, l;
    double sin_g, cos_g, sin_e, cos_e, sin_l, cos_l;
    double ra;  // right ascension, degrees
};

SunAngles sunAngles(double d) {
    SunAngles a;
    a.d = d;
    double g = PrayerTimes::fix_angle(357.529 + 0.98560028 * d);
    a.q = PrayerTimes::fix_angle(280.459 + 0.98564736 * d);
    ::sincos(g * kRad, &a.sin_g, &a.cos_g);
    a.l = PrayerTimes::fix_angle(a.q + 1.915 * a.sin_g + 0.020 * (2 * a.sin_g * a.cos_g));  // sin 2g = 2 sin g cos g
    ::sincos((23.439 - 0.00000036 * d) * kRad, &a.sin_e, &a.cos_e);
    ::sincos(a.l * kRad, &a.sin_l, &a.cos_l);
    a.ra = darctan2(a.cos_e * a.sin_l, a.cos_l);
    return a;
}

// The arc tangent of |z| < 0.05 from its series (the terms left out are below 1e-17 of it).
double atanSmall(double z) {
    double z2 = z * z;
    return z * (1 - z2 * (1.0 / 3 - z2 * (1.0 / 5 - z2 * (1.0 / 7 - z2 * (1.0 / 9 - z2 * (1.0 / 11))))));
}

// Sine and cosine of x + h from those of x, for |h| < 0.05 radians: the rotation
// by h, its sine and cosine from their series (the terms left out are below 1e-17).
void rotate(double sin_x, double cos_x, double h, double& sin_out, double& cos_out) {
    double h2 = h * h;
    double s = h * (1 - h2 * (1.0 / 6) * (1 - h2 * (1.0 / 20) * (1 - h2 * (1.0 / 42))));
    double c = 1 - h2 * 0.5 * (1 - h2 * (1.0 / 12) * (1 - h2 * (1.0 / 30) * (1 - h2 * (1.0 / 56))));
    sin_out = sin_x * c + cos_x * s;
    cos_out = cos_x * c - sin_x * s;
}

// The same angles at d, less than a day from those of `near`. Within a day the
// anomaly, the obliquity and the longitude move by less than a degree, so their
// sines and cosines follow from `near`'s by a small rotation.
SunAngles sunAnglesNear(const SunAngles& near, double d) {
    SunAngles a;
    a.d = d;
    double step = d - near.d;
    rotate(near.sin_g, near.cos_g, 0.98560028 * step * kRad, a.sin_g, a.cos_g);
    rotate(near.sin_e, near.cos_e, -0.00000036 * step * kRad, a.sin_e, a.cos_e);
    a.q = PrayerTimes::fix_angle(280.459 + 0.98564736 * d);
    a.l = PrayerTimes::fix_angle(a.q + 1.915 * a.sin_g + 0.020 * (2 * a.sin_g * a.cos_g));
    double dl = a.l - near.l;
    if (dl > 180) dl -= 360;
    if (dl < -180) dl += 360;
    rotate(near.sin_l, near.cos_l, dl * kRad, a.sin_l, a.cos_l);
    // The right ascension moves by the angle between the two directions (x, y).
    double x0 = near.cos_l, y0 = near.cos_e * near.sin_l, x = a.cos_l, y = a.cos_e * a.sin_l;
    double z = (x0 * y - y0 * x) / (x0 * x + y0 * y);
    a.ra = near.ra + (std::fabs(z) < 0.05 ? atanSmall(z) : std::atan(z)) * kDeg;
    return a;
}

// The sine of one of the methods' fixed angles (degrees); the few there are are kept.
double sineOfFixedAngle(double angle) {
    struct Sine { double angle, sine; };
    thread_local Sine known[16];
    thread_local int count = 0;
    for (int i = 0; i < count; ++i)
        if (known[i].angle == angle) return known[i].sine;
    double sine = PrayerTimes::dsin(angle);
    if (count < 16) known[count++] = {angle, sine};
    return sine;
}

PrayerTimes::SunPosition sunPositionOf(const SunAngles& a) {
    double sin_declination = a.sin_e * a.sin_l;
    double ra = PrayerTimes::fix_hour(a.ra / 15.0);
    return {darcsin(sin_declination), a.q / 15.0 - ra, sin_declination,
            std::sqrt(1 - sin_declination * sin_declination)};
}

}  // namespace

PrayerTimes::SunPosition PrayerTimes::sun_position(double jd) { return sunPositionOf(sunAngles(jd - 2451545.0)); }

double PrayerTimes::compute_mid_day(double t) const {
    return fix_hour(12 - sun_position(julian_date + t).equation);
}

double PrayerTimes::time_for_angle(double angle, double sine, const SunPosition& sun, double sin_lat,
                                   double cos_lat) {
    double noon = fix_hour(12 - sun.equation);
    double v = darccos((-sine - sun.sin_declination * sin_lat) / (sun.cos_declination * cos_lat)) / 15.0;
    // Angles before noon come in as 180 - angle.
    return noon + (angle > 90 ? -v : v);
}

double PrayerTimes::compute_time(double angle, double t) const {
    return time_for_angle(angle, dsin(angle), sun_position(julian_date + t), dsin(latitude), dcos(latitude));
}

double PrayerTimes::compute_asr(int step, double t) const {
    SunPosition sun = sun_position(julian_date + t);
    double g = asr_angle(step, latitude, sun.declination);
    return time_for_angle(g, dsin(g), sun, dsin(latitude), dcos(latitude));
}

void PrayerTimes::compute_times(double* times) const {
    // The sun's position depends only on the moment; entries that share a guess
    // (sunset, Maghrib and Isha) share one evaluation.
    SunPosition sun[TimesCount];
    SunAngles first{};
    for (int i = 0; i < TimesCount; ++i) {
        int same = 0;
        while (same < i && times[same] != times[i]) ++same;
        if (same < i) {
            sun[i] = sun[same];
            continue;
        }
        double d = julian_date + times[i] / 24.0 - 2451545.0;
        SunAngles angles = i > 0 && std::fabs(d - first.d) < 1 ? sunAnglesNear(first, d) : sunAngles(d);
        if (i == 0) first = angles;
        sun[i] = sunPositionOf(angles);
    }
    const MethodConfig& m = method();
    double sin_lat, cos_lat;
    ::sincos(latitude * kRad, &sin_lat, &cos_lat);
    auto at = [&](double angle, const SunPosition& s) {
        return time_for_angle(angle, sineOfFixedAngle(angle), s, sin_lat, cos_lat);
    };
    const double asr = asr_angle(asr_juristic + 1, latitude, sun[Asr].declination);
    times[Fajr] = at(180 - m.fajr_angle, sun[Fajr]);
    times[Sunrise] = at(180 - m.horizon, sun[Sunrise]);
    times[Dhuhr] = fix_hour(12 - sun[Dhuhr].equation);
    times[Asr] = time_for_angle(asr, dsin(asr), sun[Asr], sin_lat, cos_lat);
    times[Sunset] = at(m.horizon, sun[Sunset]);
    times[Dhuha] = at(180 + kDhuhaAltitude, sun[Dhuha]);
    // A Maghrib or Isha counted in minutes is set from sunset or Maghrib by
    // adjust_times; its angle time would be overwritten there, so it is not computed.
    times[Maghrib] = m.maghrib_is_minutes ? times[Sunset] : at(m.maghrib_value, sun[Maghrib]);
    times[Isha] = m.isha_is_minutes ? times[Maghrib] : at(m.isha_value, sun[Isha]);
}

VELMIRA_MATH_CLONES void PrayerTimes::compute_day_times(double* times) const {
    for (int i = 0; i < TimesCount; ++i) times[i] = kGuesses[i];
    compute_times(times);
    adjust_times(times);
}

void PrayerTimes::adjust_times(double* times) const {
    for (int i = 0; i < TimesCount; ++i) times[i] += timezone - longitude / 15.0;
    times[Dhuhr] += dhuhr_minutes / 60.0;
    const MethodConfig& m = method();
    if (m.maghrib_is_minutes) times[Maghrib] = times[Sunset] + m.maghrib_value / 60.0;
    if (m.isha_is_minutes) times[Isha] = times[Maghrib] + m.isha_value / 60.0;
    if (adjust_high_lats != None) adjust_high_lat_times(times);
    if (elevation_table) {
        const double k = elevation_minutes(elevation) / 60.0;
        times[Sunrise] -= k;
        times[Maghrib] += k;
    }
    for (int i = 0; i < TimesCount; ++i) {
        // A hair below a whole minute counts as that minute (floating-point noise).
        if (rounding[i] == RoundUp) times[i] = std::ceil(times[i] * 60.0 - 1e-6) / 60.0;
        else if (rounding[i] == RoundDown) times[i] = std::floor(times[i] * 60.0 + 1e-6) / 60.0;
        times[i] += minutes_added[i] / 60.0;
    }
}

const PrayerTimes::MethodConfig& PrayerTimes::method() const {
    // A method outside the table (set directly) computes with the Egyptian row.
    return method_params[calc_method >= IthnaAshari && calc_method < CalculationMethodsCount ? calc_method : Egyptian];
}

double PrayerTimes::night_portion(double angle) const {
    switch (adjust_high_lats) {
        case AngleBased: return angle / 60.0;
        case MidNight: return 0.5;
        case OneSeventh: return 1.0 / 7.0;
        default: return 0;
    }
}

void PrayerTimes::adjust_high_lat_times(double* times) const {
    const MethodConfig& m = method();
    double night = time_diff(times[Sunset], times[Sunrise]);

    double fajr_limit = night_portion(m.fajr_angle) * night;
    if (std::isnan(times[Fajr]) || time_diff(times[Fajr], times[Sunrise]) > fajr_limit)
        times[Fajr] = times[Sunrise] - fajr_limit;

    double isha_limit = night_portion(m.isha_is_minutes ? 18.0 : m.isha_value) * night;
    if (std::isnan(times[Isha]) || time_diff(times[Sunset], times[Isha]) > isha_limit)
        times[Isha] = times[Sunset] + isha_limit;

    double maghrib_limit = night_portion(m.maghrib_is_minutes ? 4.0 : m.maghrib_value) * night;
    if (std::isnan(times[Maghrib]) || time_diff(times[Sunset], times[Maghrib]) > maghrib_limit)
        times[Maghrib] = times[Sunset] + maghrib_limit;
}
