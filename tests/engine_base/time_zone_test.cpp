#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/services/time_zone.h"

namespace {

int64_t utc(int y, int mo, int d, int h = 0, int mi = 0) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    return static_cast<int64_t>(timegm(&tm));
}

struct OffsetCase {
    const char* zone;
    int64_t at;
    long offset;
};

// Offsets in force, from the published rules of each zone: the listed changes up to
// 2037 and the recurring rule of the zone data beyond them (2100).
TEST(TimeZone, OffsetInForceFollowsDaylightSavingAndFractionalZones) {
    const OffsetCase cases[] = {
        {"Europe/London", utc(2024, 1, 15, 12), 0},
        {"Europe/London", utc(2024, 6, 21, 12), 3600},
        {"Europe/London", utc(2024, 3, 31, 0, 59), 0},       // the change is at 01:00 UTC
        {"Europe/London", utc(2024, 3, 31, 1, 0), 3600},
        {"Europe/London", utc(2024, 10, 27, 0, 59), 3600},
        {"Europe/London", utc(2024, 10, 27, 1, 0), 0},
        {"Europe/London", utc(2100, 7, 1), 3600},             // beyond the listed changes
        {"Europe/London", utc(2100, 12, 1), 0},
        {"America/New_York", utc(2024, 7, 4, 16), -4 * 3600},
        {"America/New_York", utc(2024, 12, 25, 16), -5 * 3600},
        {"America/Santiago", utc(2024, 1, 10, 16), -3 * 3600},   // southern summer
        {"America/Santiago", utc(2024, 7, 10, 16), -4 * 3600},
        {"America/Santiago", utc(2100, 1, 10, 16), -3 * 3600},
        {"Australia/Sydney", utc(2024, 1, 10), 11 * 3600},
        {"Australia/Sydney", utc(2024, 7, 10), 10 * 3600},
        {"Australia/Sydney", utc(2100, 1, 10), 11 * 3600},
        {"Australia/Adelaide", utc(2024, 1, 10), 10 * 3600 + 1800},
        {"Asia/Kolkata", utc(2024, 6, 1), 5 * 3600 + 1800},
        {"Asia/Kathmandu", utc(2024, 6, 1), 5 * 3600 + 2700},
        {"Asia/Tehran", utc(2024, 6, 1), 3 * 3600 + 1800},     // no daylight saving since 2022
        {"America/St_Johns", utc(2024, 7, 1), -2 * 3600 - 1800},
        {"America/St_Johns", utc(2024, 1, 1), -3 * 3600 - 1800},
        {"Asia/Jakarta", utc(2024, 6, 1), 7 * 3600},
        {"Asia/Makassar", utc(2024, 6, 1), 8 * 3600},
    };
    for (const auto& c : cases) {
        auto zone = ve::TimeZone::find(c.zone);
        ASSERT_TRUE(zone) << c.zone;
        EXPECT_EQ(zone->offsetAt(c.at), c.offset) << c.zone << " at " << c.at;
    }
}

TEST(TimeZone, LocalWallTimesAcrossChanges) {
    auto london = ve::TimeZone::find("Europe/London");
    ASSERT_TRUE(london);
    // An ordinary summer time.
    EXPECT_EQ(london->toUtc(utc(2024, 6, 21, 13, 2)), utc(2024, 6, 21, 12, 2));
    // 01:30 on 27 October happens twice: the first, still in summer time.
    EXPECT_EQ(london->toUtc(utc(2024, 10, 27, 1, 30)), utc(2024, 10, 27, 0, 30));
    // 01:30 on 31 March never shows on the clocks: it lands after the change.
    EXPECT_EQ(london->toUtc(utc(2024, 3, 31, 1, 30)), utc(2024, 3, 31, 1, 30));
    auto fixed = ve::TimeZone::fixed(5 * 3600 + 1800);
    EXPECT_EQ(fixed->offsetAt(utc(2024, 6, 1)), 19800);
    EXPECT_EQ(fixed->toUtc(utc(2024, 6, 1, 5, 30)), utc(2024, 6, 1));
}

TEST(TimeZone, RefusesWhatIsNotAZone) {
    for (const char* name : {"", "Mars/Olympus", "../../etc/passwd", "/etc/localtime", "zone.tab", "iso3166.tab",
                             "Europe/London\n"})
        EXPECT_FALSE(ve::TimeZone::find(name)) << name;
    EXPECT_FALSE(ve::TimeZone::parse("x", ""));
    EXPECT_FALSE(ve::TimeZone::parse("x", "TZif2"));
    EXPECT_FALSE(ve::TimeZone::parse("x", std::string("TZif2") + std::string(60, '\xff')));
}

}  // namespace
