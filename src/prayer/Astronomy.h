#pragma once
// The Sun and the Moon for the calendars and the Qibla by the sun. Positions come from
// libnova (VSOP87 for the Earth, ELP 2000-82B for the Moon), referred here to the true
// equator and equinox of date, with nutation and, for the Sun, annual aberration.
// Times are Julian Days in Universal Time (UT); libnova's ΔT gives dynamical time.
//
// The Moon's series cost about a millisecond a call, so both bodies are sampled every
// half day of dynamical time and interpolated (four-point Lagrange on the geocentric
// position vector, error well under an arcsecond); the samples are kept for the
// process.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmira::astronomy {

constexpr double kJ2000 = 2451545.0;

// The Julian Day of a civil date and a time of day in UT.
double julianDay(int year, int month, int day, double hoursUT = 0.0);
// The civil date of a Julian Day (UT); the hours are dropped.
void civilDate(double jdUT, int& year, int& month, int& day);
// The instant of a Julian Day (UT) in Unix seconds, to the nearest second.
inline int64_t unixSeconds(double jdUT) { return static_cast<int64_t>(std::llround((jdUT - 2440587.5) * 86400.0)); }
// Dynamical time minus UT, in seconds.
double deltaTSeconds(double jdUT);

// Geocentric apparent coordinates of date: right ascension and declination in degrees,
// the distance in kilometres.
struct Equatorial {
    double rightAscension = 0, declination = 0, distanceKm = 0;
};
Equatorial sun(double jdUT);
Equatorial moon(double jdUT);
// The same straight from the series, no interpolation (the tests' and samples' source).
Equatorial sunExact(double jdUT);
Equatorial moonExact(double jdUT);
// Apparent geocentric ecliptic longitude and latitude of date, degrees.
struct Ecliptic {
    double longitude = 0, latitude = 0;
};
Ecliptic moonEcliptic(double jdUT);
Ecliptic sunEcliptic(double jdUT);

// Where a body stands for an observer: azimuth from north through east, altitude above
// the mathematical horizon, both in degrees, without refraction.
struct Horizontal {
    double azimuth = 0, altitude = 0;
};
// The Sun seen from a place (latitude north, longitude east, degrees).
Horizontal sunAt(double jdUT, double latitude, double longitude);
// The Moon's centre seen from the surface (topocentric: corrected for parallax).
Horizontal moonAt(double jdUT, double latitude, double longitude);

// Drops the kept samples (for measurements of the cold cost).
void forgetSamples();
// The Moon's sample at node i (dynamical time i/2 days) straight from the series, and the
// samples' file form: "VMOONS01", then per sample the node (int64) and the vector's three
// doubles (km), in the machine's byte order. The asset pipeline writes such a file for the
// years most looked at; addMoonSamples takes one in (false, and nothing taken, when any
// record is not a plausible sample).
std::array<double, 3> moonSample(long long node);
std::string encodeMoonSamples(const std::vector<std::pair<long long, std::array<double, 3>>>& samples);
bool addMoonSamples(const std::vector<uint8_t>& data);

// The conjunction (the Sun's and the Moon's apparent geocentric longitudes equal) nearest
// to the given instant (within half a lunation).
double conjunctionNear(double jdUT);
// The first conjunction at or after the given instant.
double conjunctionAfter(double jdUT);

// The instant the Sun's centre passes an airless altitude, in the morning or the evening
// of a civil date counted at the place's own longitude; nothing where it does not.
std::optional<double> sunCrossing(int year, int month, int day, double latitude, double longitude, double altitude,
                                  bool morning);
// Sunset: the Sun's upper limb on the horizon (refraction 34', semi-diameter 16').
std::optional<double> sunset(int year, int month, int day, double latitude, double longitude);
// The geocentric angle between the Sun's and the Moon's centres, degrees.
double elongationAt(double jdUT);
// The first moonset (upper limb, refraction, parallax) after an instant, within a day.
std::optional<double> moonsetAfter(double jdUT, double latitude, double longitude);

// The young Moon at sunset: what the calendars' criteria look at.
struct CrescentAtSunset {
    double sunset = 0;                 // JD UT
    double altitude = 0;               // topocentric, airless, of the Moon's centre
    double apparentAltitude = 0;       // topocentric, refracted, of the centre
    double geocentricAltitude = 0;     // from the Earth's centre, airless, centre
    double apparentUpperLimb = 0;      // topocentric, refracted, upper limb
    double elongation = 0;             // geocentric, centre to centre
    double topocentricElongation = 0;  // seen from the place
    double ageHours = 0;               // since the conjunction (negative before it)
    std::optional<double> moonset;     // JD UT, the first after sunset
};
// On a civil date at a place, with the conjunction the age is counted from; nothing
// where the Sun does not set. The moonset is looked for only when asked.
std::optional<CrescentAtSunset> crescentAtSunset(int year, int month, int day, double latitude, double longitude,
                                                 double conjunction, bool withMoonset = true);

}  // namespace velmira::astronomy
