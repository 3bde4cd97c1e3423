#include <gtest/gtest.h>

#include <random>

#include "calendar/KalenderMasehi.h"
#include "core/GlobalVariables.h"
#include "engine/services/file_utils.h"
#include "support/settings_sandbox.h"

namespace {

std::vector<int> ymd(const KalenderMasehi& k) { return {k.day, k.month, k.year}; }

TEST(KalenderMasehi, StepsByDaysAcrossMonthEnds) {
    struct Case { KalenderMasehi from; int n; std::vector<int> to; };
    for (Case c : std::vector<Case>{{{31, 1, 2025}, 28, {28, 2, 2025}},
                                    {{15, 12, 2024}, 20, {4, 1, 2025}},
                                    {{1, 3, 2025}, -29, {31, 1, 2025}},
                                    {{1, 3, 2024}, -1, {29, 2, 2024}},
                                    {{10, 1, 2025}, 100, {20, 4, 2025}},
                                    {{1, 1, 2025}, -1, {31, 12, 2024}},
                                    {{28, 2, 1900}, 1, {1, 3, 1900}},
                                    {{28, 2, 2000}, 1, {29, 2, 2000}},
                                    {{5, 5, 2025}, 0, {5, 5, 2025}},
                                    {{1, 1, 2025}, -400, {28, 11, 2023}}}) {
        KalenderMasehi k = c.from;
        k.addDay(c.n);
        EXPECT_EQ(ymd(k), c.to) << c.from.day << "." << c.from.month << "." << c.from.year << " + " << c.n;
    }
}

TEST(KalenderMasehi, SteppingAgreesWithTheCLibraryOverCenturies) {
    std::tm tm{};
    tm.tm_year = 1800 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    std::time_t t = timegm(&tm);
    KalenderMasehi day(1, 1, 1800);
    std::mt19937 random(20240708);
    std::uniform_int_distribution<int> step(-400, 1200);
    for (int i = 0; i < 20000; ++i) {
        int n = i % 2 ? step(random) : 1;
        day.addDay(n);
        t += static_cast<std::time_t>(n) * 86400;
        std::tm expected{};
        gmtime_r(&t, &expected);
        ASSERT_EQ(ymd(day), (std::vector<int>{expected.tm_mday, expected.tm_mon + 1, expected.tm_year + 1900}))
            << "after a step of " << n;
        ASSERT_EQ(day.getTotalDaysInMonth() >= day.day, true);
    }
}

TEST(KalenderMasehi, MonthLengths) {
    struct Case { int month, year, days; };
    for (const Case& c : std::vector<Case>{{1, 2025, 31}, {2, 2024, 29}, {2, 2025, 28}, {2, 1900, 28}, {2, 2000, 29},
                                           {4, 2025, 30}, {11, 2025, 30}, {12, 2025, 31}})
        EXPECT_EQ(KalenderMasehi::TotalDaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(KalenderMasehi, TextsUseTheLocalizedMonthNames) {
    testing_support::SettingsSandbox sandbox;
    ve::FileUtils::instance().setSearchPaths({std::string(VELMIRA_TEST_FIXTURES) + "/core"});
    sandbox.store().setInteger("language", 0);
    GlobalVariables::getInstance();
    EXPECT_EQ(KalenderMasehi(4, 1, 2025).toString(), "4 Januari 2025");
    EXPECT_EQ(KalenderMasehi::MonthName(12), "Desember");
    EXPECT_EQ(KalenderMasehi::MonthName(13), "");
    EXPECT_EQ(KalenderMasehi(4, 5, 2025).toString(), "4  2025") << "a key the table lacks shows nothing";

    sandbox.pinLocal("2025-01-04T23:00:00");
    EXPECT_EQ(KalenderMasehi::TodayString(), "4 Januari 2025");
    KalenderMasehi today;
    EXPECT_TRUE(today.isToday());
    auto copy = today.copy();
    copy->addDay(1);
    EXPECT_FALSE(copy->isToday());
    EXPECT_TRUE(today.isToday()) << "the copy is a date of its own";
}

}  // namespace
