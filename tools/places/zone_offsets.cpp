// Writes timezones.dat: every zone of the system's time-zone data with its standard
// offset in hours east of UTC ("Asia/Kolkata,5.5"), sorted by name.
//
// Usage: zone_offsets <zoneinfo folder> <output file> [zones that must be present...]
// The zones are the Zone and Link names of <zoneinfo>/tzdata.zi. The standard offset
// is the smaller of the offsets in mid-January and mid-July of a fixed year (so the
// output does not depend on the day it is made): daylight saving time is the larger.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

bool isZoneFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long offsetAt(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local.tm_gmtoff;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zone_offsets <zoneinfo folder> <output file> [required zones file...]\n");
        return 2;
    }
    std::string zoneinfo = argv[1];
    std::ifstream zi(zoneinfo + "/tzdata.zi");
    if (!zi) {
        std::fprintf(stderr, "zone_offsets: cannot read %s/tzdata.zi\n", zoneinfo.c_str());
        return 1;
    }
    std::set<std::string> zones;
    for (std::string line; std::getline(zi, line);) {
        std::istringstream words(line);
        std::string kind, first, second;
        words >> kind >> first >> second;
        if (kind == "Z") zones.insert(first);
        if (kind == "L") zones.insert(second);  // L <target> <link name>
    }
    for (int i = 3; i < argc; ++i) {
        std::ifstream required(argv[i]);
        for (std::string name; std::getline(required, name);) {
            if (name.empty()) continue;
            if (!zones.count(name)) {
                std::fprintf(stderr, "zone_offsets: zone %s (from %s) is not in the system's data\n", name.c_str(), argv[i]);
                return 1;
            }
        }
    }

    std::tm january{}, july{};
    january.tm_year = july.tm_year = 2025 - 1900;
    january.tm_mon = 0;
    july.tm_mon = 6;
    january.tm_mday = july.tm_mday = 15;
    january.tm_hour = july.tm_hour = 12;
    std::time_t t1 = timegm(&january), t2 = timegm(&july);

    std::string out;
    ::setenv("TZDIR", zoneinfo.c_str(), 1);
    for (const std::string& zone : zones) {
        if (!isZoneFile(zoneinfo + "/" + zone)) {
            std::fprintf(stderr, "zone_offsets: no zone file for %s\n", zone.c_str());
            return 1;
        }
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
        long a = offsetAt(t1), b = offsetAt(t2);
        char line[160];
        std::snprintf(line, sizeof line, "%s,%g\n", zone.c_str(), (a < b ? a : b) / 3600.0);
        out += line;
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out;
    if (!file.flush()) {
        std::fprintf(stderr, "zone_offsets: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
