#include "prayer/QiblaSun.h"

#include <cmath>
#include <functional>
#include <optional>

#include "core/Function.h"
#include "prayer/Astronomy.h"

namespace velmira::qibla {

namespace {

constexpr double kSecond = 1.0 / 86400;

double wrap180(double degrees) {
    double d = std::fmod(degrees + 180.0, 360.0);
    if (d < 0) d += 360.0;
    return d - 180.0;
}

// The roots of f in [from, to] where f changes sign without jumping (f is an angle
// difference wrapped to ±180°: the jump through ±180 is no root), each to a second.
std::vector<double> roots(const std::function<double(double)>& f, double from, double to, double step) {
    std::vector<double> found;
    double a = from, fa = f(a);
    for (double b = from + step; a < to; b = std::min(b + step, to)) {
        const double fb = f(b);
        if (fa == 0) found.push_back(a);
        else if (fa * fb < 0 && std::fabs(fa - fb) < 180) {
            double lo = a, hi = b, flo = fa;
            while (hi - lo > kSecond / 4) {
                const double mid = (lo + hi) / 2, fm = f(mid);
                if ((fm < 0) == (flo < 0)) lo = mid, flo = fm;
                else hi = mid;
            }
            found.push_back((lo + hi) / 2);
        }
        a = b;
        fa = fb;
        if (b >= to) break;
    }
    return found;
}

// The instant in [from, to] where g is least (g has one minimum there), to a second.
double least(const std::function<double(double)>& g, double from, double to) {
    const double r = (std::sqrt(5.0) - 1) / 2;
    double a = from, b = to, c = b - r * (b - a), d = a + r * (b - a);
    double gc = g(c), gd = g(d);
    while (b - a > kSecond / 4) {
        if (gc < gd) b = d, d = c, gd = gc, c = b - r * (b - a), gc = g(c);
        else a = c, c = d, gc = gd, d = a + r * (b - a), gd = g(d);
    }
    return (a + b) / 2;
}

}  // namespace

double sunAltitudeAt(double jdUT, double latitude, double longitude) {
    return astronomy::sunAt(jdUT, latitude, longitude).altitude;
}

QiblaShadows qiblaShadows(int year, int month, int day, double latitude, double longitude, long utcOffsetSeconds) {
    QiblaShadows out;
    out.qibla = Function::qibla(latitude, longitude);
    const double start = astronomy::julianDay(year, month, day) - utcOffsetSeconds / 86400.0;
    auto collect = [&](double target, std::vector<SunMoment>& into) {
        auto gap = [&](double jd) { return wrap180(astronomy::sunAt(jd, latitude, longitude).azimuth - target); };
        // Every five minutes: the Sun's azimuth turns at most a few degrees in that
        // time except within a degree of the zenith.
        for (double jd : roots(gap, start, start + 1, 5.0 / 1440)) {
            const double altitude = sunAltitudeAt(jd, latitude, longitude);
            if (altitude > 0) into.push_back({jd, altitude});
        }
    };
    collect(out.qibla, out.sunInQibla);
    collect(std::fmod(out.qibla + 180.0, 360.0), out.sunOpposite);
    return out;
}

std::vector<KaabaPassage> kaabaPassages(int year) {
    // Each day's transit is the Sun's highest point over the Kaaba near its local noon;
    // the passage lies between the two days whose declinations at transit fall on
    // either side of the Kaaba's latitude.
    std::vector<KaabaPassage> out;
    auto zenith = [](double jd) { return 90.0 - sunAltitudeAt(jd, kKaabaLatitude, kKaabaLongitude); };
    for (int month : {5, 7}) {
        std::optional<KaabaTransit> previous;
        double previousSide = 0;
        for (int d = month == 5 ? 10 : 1; d <= 31; ++d) {
            const double noon = astronomy::julianDay(year, month, d, 12.0 - kKaabaLongitude / 15.0);
            const double jd = least(zenith, noon - 0.1, noon + 0.1);
            const KaabaTransit t{jd, zenith(jd)};
            const double side = astronomy::sun(jd).declination - kKaabaLatitude;
            if (previous && side * previousSide <= 0) {
                out.push_back({*previous, t});
                break;
            }
            previous = t;
            previousSide = side;
        }
    }
    return out;
}

}  // namespace velmira::qibla
