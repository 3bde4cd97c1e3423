#include <gtest/gtest.h>

#include "core/CommandOptions.h"

namespace {

using velmira::CommandOptions;

TEST(CommandOptions, ValuesMayStartWithAMinus) {
    std::string error;
    auto options = CommandOptions::parse({"--lat", "-6.2", "--tz", "-3"}, {"lat", "tz"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_DOUBLE_EQ(*options->number("lat", -90, 90, error), -6.2);
    EXPECT_EQ(*options->integer("tz", -12, 14, error), -3);
    EXPECT_TRUE(error.empty());
}

TEST(CommandOptions, BadArgumentsAreRefusedWithAReason) {
    struct Case { std::vector<std::string> args; const char* says; };
    for (const Case& c : std::vector<Case>{{{"--foo", "1"}, "unknown option --foo"},
                                           {{"lat", "1"}, "unexpected argument"},
                                           {{"--lat"}, "needs a value"},
                                           {{"--lat", "1", "--lat", "2"}, "given twice"}}) {
        std::string error;
        EXPECT_FALSE(CommandOptions::parse(c.args, {"lat"}, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(CommandOptions, NumbersAreStrictAndRanged) {
    struct Case { const char* text; bool ok; };
    for (const Case& c : std::vector<Case>{{"90", true}, {"-90", true}, {"90.0001", false}, {"1e1", true},
                                           {"12abc", false}, {"", false}, {"nan", false}, {"inf", false}}) {
        std::string error;
        auto options = CommandOptions::parse({"--lat", c.text}, {"lat"}, error);
        ASSERT_TRUE(options);
        EXPECT_EQ(options->number("lat", -90, 90, error).has_value(), c.ok) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << c.text;
    }
    std::string error;
    auto options = CommandOptions::parse({"--tz", "5.5"}, {"tz"}, error);
    EXPECT_FALSE(options->integer("tz", -12, 14, error));
    EXPECT_NE(error.find("whole number"), std::string::npos);
}

TEST(CommandOptions, DatesMustExist) {
    struct Case { const char* text; bool ok; };
    for (const Case& c : std::vector<Case>{{"2024-02-29", true}, {"2023-02-29", false}, {"1900-02-29", false},
                                           {"2000-02-29", true}, {"2024-04-31", false}, {"2024-13-01", false},
                                           {"0000-01-01", false}, {"2024-1-01", false}, {"2024-01-01x", false},
                                           {"9999-12-31", true}}) {
        EXPECT_EQ(velmira::parseCivilDate(c.text).has_value(), c.ok) << c.text;
    }
}

TEST(CommandOptions, DaysAddAcrossMonthsAndYears) {
    auto d = velmira::addDays({2024, 12, 31}, 1);
    EXPECT_EQ((std::vector<int>{d.year, d.month, d.day}), (std::vector<int>{2025, 1, 1}));
    d = velmira::addDays({2024, 3, 1}, -1);
    EXPECT_EQ((std::vector<int>{d.year, d.month, d.day}), (std::vector<int>{2024, 2, 29}));
}

}  // namespace
