// Writes the Moon's half-day samples around every conjunction of a span of years, so that
// the calendars' month starts within it need no call of the lunar series at run time:
//   velmira-moon-samples FIRST_YEAR LAST_YEAR OUT
// Around each conjunction from 1.5 days before to 4.5 days after: the conjunction search,
// the evenings the rules look at and the sunset on the 29th.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "prayer/Astronomy.h"

namespace astro = velmira::astronomy;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: velmira-moon-samples FIRST_YEAR LAST_YEAR OUT\n");
        return 2;
    }
    const int first = std::atoi(argv[1]), last = std::atoi(argv[2]);
    const double from = astro::julianDay(first, 1, 1), to = astro::julianDay(last + 1, 1, 1);
    std::set<long long> nodes;
    for (double t = from; t < to; t += 29.530588861) {
        const double c = astro::conjunctionNear(t);
        const double jde = c + astro::deltaTSeconds(c) / 86400.0;
        for (long long i = static_cast<long long>(std::floor((jde - 1.5) * 2)); i <= std::ceil((jde + 4.5) * 2); ++i)
            nodes.insert(i);
    }
    std::vector<std::pair<long long, std::array<double, 3>>> samples;
    for (long long i : nodes) samples.emplace_back(i, astro::moonSample(i));
    std::string bytes = astro::encodeMoonSamples(samples);
    std::string tmp = std::string(argv[3]) + ".tmp";
    std::ofstream out(tmp, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out || std::rename(tmp.c_str(), argv[3]) != 0) {
        std::fprintf(stderr, "velmira-moon-samples: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
