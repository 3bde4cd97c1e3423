#pragma once
// The Qibla by the sun: the moments of a day when the Sun stands in the Qibla direction
// (an upright shadow then points straight away from the Qibla) or opposite it (the
// shadow points to the Qibla), and the two days a year when the Sun stands over the
// Kaaba (every upright shadow of the facing hemisphere then points away from it).
// Computed from the Sun's position (astronomy::sunAt), not from a table.
#include <vector>

namespace velmira::qibla {

// The Kaaba, degrees north and east.
constexpr double kKaabaLatitude = 21.422487;
constexpr double kKaabaLongitude = 39.826206;

struct SunMoment {
    double jdUT = 0;        // the instant, Julian Day (UT)
    double altitude = 0;    // the Sun's altitude then, degrees (airless)
};
struct QiblaShadows {
    double qibla = 0;                      // the Qibla direction, degrees from north
    std::vector<SunMoment> sunInQibla;     // the Sun in the Qibla direction, in daylight
    std::vector<SunMoment> sunOpposite;    // the Sun opposite it, in daylight
};
// The moments of the place's civil day (its clock `utcOffsetSeconds` east of UTC),
// in time order, each to the second.
QiblaShadows qiblaShadows(int year, int month, int day, double latitude, double longitude, long utcOffsetSeconds);

// The Sun's transit of the Kaaba's meridian on one day.
struct KaabaTransit {
    double jdUT = 0;
    double zenithDistance = 0;  // of the Sun at the Kaaba then, degrees
};
// The Sun's declination passes the Kaaba's latitude twice a year, rising in late May
// and falling in mid July; the transits of the two days around each passage are the
// Rashdul Qibla days, when the Sun at its highest over Makkah stands within a tenth of
// a degree or so of the Kaaba's zenith.
struct KaabaPassage {
    KaabaTransit before, after;  // the transits on the days before and after the passage
    const KaabaTransit& nearer() const { return before.zenithDistance <= after.zenithDistance ? before : after; }
};
std::vector<KaabaPassage> kaabaPassages(int year);

// Where the Sun stands at a place at an instant: above the horizon (the shadow can
// be used there), degrees.
double sunAltitudeAt(double jdUT, double latitude, double longitude);

}  // namespace velmira::qibla
