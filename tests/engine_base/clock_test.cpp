#include <gtest/gtest.h>

#include "engine/services/clock.h"

namespace {

struct ZoneGuard {
    ~ZoneGuard() { ve::Clock::setTimeZone("UTC"); ve::Clock::instance().unpin(); }
};

TEST(Clock, PinnedClockMovesOnlyByAdvance) {
    ZoneGuard guard;
    ASSERT_TRUE(ve::Clock::setTimeZone("Asia/Jakarta"));
    auto t = ve::Clock::parseLocalDateTime("2024-01-01T05:00:00");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, 1704060000);  // 2023-12-31T22:00:00Z
    auto& clock = ve::Clock::instance();
    clock.pin({*t, 0});
    for (int i = 0; i < 60; ++i) clock.advance(1.0 / 60);
    EXPECT_EQ(clock.now().seconds, *t + 1);
    std::tm lt = clock.localTime();
    EXPECT_EQ(lt.tm_hour, 5);
    EXPECT_EQ(lt.tm_sec, 1);
    EXPECT_EQ(clock.utcOffsetSeconds(), 7 * 3600);
}

TEST(Clock, RefusesUnknownZonesAndImpossibleDates) {
    ZoneGuard guard;
    EXPECT_FALSE(ve::Clock::setTimeZone("Mars/Olympus"));
    EXPECT_FALSE(ve::Clock::setTimeZone("../../etc/passwd"));
    for (const char* bad : {"2024-02-30", "2023-02-29T00:00:00", "2024-13-01", "2024-01-01T24:00:00", "soon"})
        EXPECT_FALSE(ve::Clock::parseLocalDateTime(bad)) << bad;
    EXPECT_TRUE(ve::Clock::parseLocalDateTime("2024-02-29"));
}

}  // namespace
