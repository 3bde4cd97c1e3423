#include <gtest/gtest.h>

#include <cmath>

#include "core/Function.h"
#include "engine/base/log.h"
#include "support/settings_sandbox.h"

namespace {

TEST(Function, ZeroPadKeepsTheLastCharacters) {
    struct Case { std::string text; int width; std::string expected; };
    for (const Case& c : std::vector<Case>{{"7", 2, "07"}, {"123", 2, "23"}, {"100", 2, "00"}, {"5", 6, "000005"},
                                           {"5", 7, "0000005"}, {"5", 9, "0000005"}, {"12", 0, ""}, {"12", -3, ""}}) {
        EXPECT_EQ(Function::zeroPad(c.text, c.width), c.expected) << c.text << " width " << c.width;
    }
    EXPECT_EQ(Function::zeroPad(-5, 2), "-5");
    EXPECT_EQ(Function::zeroPad(100, 2), "00");
}

TEST(Function, SecondsAndClockTextsConvertBothWays) {
    EXPECT_EQ(Function::secondToString(3725), "01:02:05");
    EXPECT_EQ(Function::secondToString(0), "00:00:00");
    EXPECT_EQ(Function::secondToString(86399.9f), "23:59:59");
    EXPECT_EQ(Function::secondToString(-0.4f), "00:00:00") << "the last frame of a countdown may go below zero";
    EXPECT_FLOAT_EQ(Function::stringToSecond("01:23:45"), 5025);
    EXPECT_FLOAT_EQ(Function::stringToSecond("25:00:00"), 90000);
    ve::LogCapture log;
    EXPECT_FLOAT_EQ(Function::stringToSecond("01:23"), 0) << "two parts are not a clock time";
    EXPECT_FLOAT_EQ(Function::stringToSecond(""), 0);
    EXPECT_TRUE(log.contains("stringToSecond 01:23"));
}

TEST(Function, NumbersGetCommasBetweenGroupsOfThree) {
    struct Case { double value; int decimals; const char* expected; };
    for (const Case& c : std::vector<Case>{{1234567.891, 2, "1,234,567.89"}, {0.25, 2, "0.25"}, {1000, 0, "1,000"},
                                           {999, 0, "999"}, {-1234.5, 1, "-1,234.5"}, {12345678, 3, "12,345,678.000"},
                                           {5, -1, "5"}}) {
        EXPECT_EQ(Function::numberFormatWithCommas(c.value, c.decimals), c.expected) << c.value;
    }
}

TEST(Function, SplittingKeepsOrDropsEmptyPieces) {
    using V = std::vector<std::string>;
    struct Case { std::string text; V kept; V dropped; };
    for (const Case& c : std::vector<Case>{{"a||b|", {"a", "", "b"}, {"a", "b"}},
                                           {"", {}, {}},
                                           {"|", {""}, {}},
                                           {"abc", {"abc"}, {"abc"}},
                                           {"|a", {"", "a"}, {"a"}},
                                           {"04:24|04:34|", {"04:24", "04:34"}, {"04:24", "04:34"}}}) {
        EXPECT_EQ(Function::splitString(c.text, '|'), c.kept) << "\"" << c.text << "\"";
        EXPECT_EQ(Function::splitString(c.text.data(), c.text.size(), '|'), c.dropped) << "\"" << c.text << "\"";
        EXPECT_EQ(Function::splitString(reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size(), '|'),
                  c.dropped);
    }
    EXPECT_TRUE(Function::splitString(static_cast<const char*>(nullptr), 4, '|').empty());
}

TEST(Function, TodayIsFormattedInTheCLocale) {
    testing_support::SettingsSandbox sandbox;
    sandbox.pinLocal("2026-12-20T23:59:59");
    EXPECT_EQ(Function::getTodayString(), "Sun, 20 December 2026");
    sandbox.pinLocal("2024-02-29T00:00:00");
    EXPECT_EQ(Function::getTodayString(), "Thu, 29 February 2024");
}

TEST(Function, DistanceIsTheHaversineGreatCircle) {
    EXPECT_DOUBLE_EQ(Function::getDistance(-6.2, 106.8, -6.2, 106.8), 0);
    // A quarter of a meridian: 6,371 km x pi / 2.
    EXPECT_NEAR(Function::getDistance(0, 0, 90, 0), 6371000.0 * M_PI / 2, 0.01);
    double jakartaMecca = Function::getDistance(-6.2, 106.8, 21.42333, 39.823333);
    EXPECT_NEAR(jakartaMecca, 7.92e6, 0.03e6);
    EXPECT_DOUBLE_EQ(jakartaMecca, Function::getDistance(21.42333, 39.823333, -6.2, 106.8));
}

TEST(Function, QiblaPointsAlongTheGreatCircleToTheKaaba) {
    struct Case { const char* place; double lat, lon, expected; };
    for (const Case& c : std::vector<Case>{
             {"Jakarta", -6.2, 106.8, 295.16},
             {"Cairo", 30.0, 31.2, 135.87},
             {"London", 51.5, -0.12, 118.99},
             {"New York", 40.7, -74.0, 58.49},
             // North of the Kaaba's latitude and east of its meridian the direction is
             // south-west; a single-argument arc tangent would send these north-east.
             {"Karachi", 24.86, 67.0, 267.75},
             {"Tehran", 35.7, 51.4, 218.42},
             {"Baghdad", 33.3, 44.4, 199.99},
             {"due north on the meridian", 30.0, 39.823333, 180.0},
             {"due south on the meridian", 10.0, 39.823333, 0.0},
         }) {
        double q = Function::qibla(c.lat, c.lon);
        EXPECT_NEAR(q, c.expected, 0.006) << c.place;
        EXPECT_GE(q, 0) << c.place;
        EXPECT_LT(q, 360) << c.place;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", Function::qibla(10.0, 39.823333));
    EXPECT_STREQ(text, "0.00") << "never a negative zero";
}

// What a search compares: what a user types on a plain keyboard finds the row.
TEST(Function, SearchKeysDropAccentsDotsAndTheAyn) {
    const struct { const char* text; const char* key; } cases[] = {
        {"S\xC3\xA3o Paulo", "sao paulo"},
        {"\xC3\x9Cr\xC3\xBCmqi", "urumqi"},
        {"Vietnamese \xC4\x91\xE1\xBB\x93" "ng (VND)", "vietnamese dong (vnd)"},  // đồng
        {"Al-F\xC4\x81ti\xE1\xB8\xA5" "ah", "al-fatihah"},                         // Al-Fātiḥah
        {"\xCA\xBF" "Abasa", "abasa"},                                          // ʿAbasa
        {"\xE1\xB9\xA2\xC4\x81" "d", "sad"},                                       // Ṣād
        {"\xD9\x85\xD8\xB3\xD8\xAC\xD8\xAF", "\xD9\x85\xD8\xB3\xD8\xAC\xD8\xAF"},  // Arabic as it is
    };
    for (const auto& c : cases) EXPECT_EQ(Function::searchKey(c.text), c.key) << c.text;
}

}  // namespace
