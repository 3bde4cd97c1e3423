#pragma once
// The rules by which each calendar begins a month, evaluated with the Moon at sunset
// (prayer/Astronomy). Each rule answers one question: after the evening of a given civil
// day, does the next day begin the new month? Quantities (see docs/hijri-calendars.md):
//   MABIMS       altitude topocentric, refracted, of the Moon's centre; elongation geocentric;
//                age from the geocentric conjunction to sunset; any point of the territory.
//   KHGT         the same altitude and elongation, anywhere on the Earth (a grid).
//   wujudul hilal and the Umm al-Qura rule
//                conjunction before sunset, and the Moon's upper limb (refracted) still
//                above the horizon at sunset, i.e. the Moon sets after the Sun.
#include <string>
#include <vector>

namespace velmira {

struct GeoPoint {
    const char* name;
    double latitude, longitude;
};

// The points a country's criteria are evaluated over (Indonesia from Sabang to Merauke
// and from Miangas to Rote; Malaysia, Brunei, Singapore). Empty for other countries.
const std::vector<GeoPoint>& territoryPoints(const std::string& countryCode);
// Where the Umm al-Qura rule is evaluated.
const GeoPoint& makkah();

// A civil day by its absolute day number (1 = Monday 1 January of year 1).
struct CivilDay {
    int year, month, day;
};
CivilDay civilDayOf(int absDay);
int absDayOfJulian(double jdUT, double longitude);  // the civil day at a longitude's mean time

// MABIMS thresholds: the new ones from 1 Ramadan 1443, the older before.
struct MabimsThresholds {
    double altitude, elongation, ageHours;  // ageHours <= 0: no age alternative
};
MabimsThresholds mabimsThresholds(int hijriYear, int hijriMonth);
bool meetsMabims(const MabimsThresholds& t, double altitude, double elongation, double ageHours);

// The evening of `evening` (absolute day) at any of the points.
bool mabimsMetAnywhere(const std::vector<GeoPoint>& points, int evening, double conjunction,
                       const MabimsThresholds& t);
// The Moon sets after the Sun and the conjunction came before sunset, at one point.
bool moonSetsAfterSun(const GeoPoint& point, int evening, double conjunction);
bool moonSetsAfterSunAnywhere(const std::vector<GeoPoint>& points, int evening, double conjunction);

// KHGT: the new month begins everywhere on the day after `evening` (a UTC date) when at a
// sunset before 24:00 UTC somewhere the Moon stands 5° high at 8° elongation; or, met
// only after 24:00 UTC, when it is met on the American mainland and the conjunction
// came before dawn in New Zealand.
bool khgtMet(int evening, double conjunction);

}  // namespace velmira
