#include <gtest/gtest.h>

#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "prayer/FunctionDaily.h"
#include "support/settings_sandbox.h"

namespace {

using testing_support::SettingsSandbox;

TEST(GetPrayersTime, ReadsTheStoredMethodAndThePlaceOfTheSettings) {
    SettingsSandbox sandbox;
    GlobalVariables* settings = GlobalVariables::getInstance();
    settings->latitude = -6.2f;
    settings->longitude = 106.8f;
    settings->timeZone = 7;
    sandbox.store().setInteger("calculationMethod", 3);
    sandbox.store().setInteger("juristicMethod", 1);
    settings->timeZoneId.clear();
    sandbox.pinLocalIn("Etc/GMT-7", "2024-03-11T08:00:00");
    ve::LogCapture log;
    EXPECT_EQ(FunctionDaily::getPrayersTime(0), "04:39|04:49|12:03|16:19|18:08|19:13|");
    EXPECT_TRUE(log.contains(" Timezone1 = 7, lat -6.200000 lon 106.800003, calc 3"));
}

TEST(GetPrayersTime, WithoutStoredKeysUsesTheDefaultPlacesAuthorityAndShafii) {
    SettingsSandbox sandbox;
    GlobalVariables* settings = GlobalVariables::getInstance();
    settings->loadSetting();
    sandbox.pinLocalIn("Asia/Jakarta", "2024-01-01T12:00:00");
    // Jakarta (Monas), UTC+7, Kemenag.
    EXPECT_EQ(FunctionDaily::getPrayersTime(0), "04:09|04:19|11:59|15:25|18:13|19:29|");
}

TEST(GetPrayersTime, TheOffsetSelectsTheLocalDayOfThatMoment) {
    SettingsSandbox sandbox;
    GlobalVariables* settings = GlobalVariables::getInstance();
    settings->latitude = -6.122312f;
    settings->longitude = 103.121597f;
    settings->timeZone = 7;
    settings->timeZoneId.clear();
    sandbox.store().setInteger("calculationMethod", 5);
    sandbox.store().setInteger("calculationMethodSource", GlobalVariables::MethodChosen);
    sandbox.pinLocalIn("Etc/GMT-7", "2023-12-31T23:59:00");
    EXPECT_EQ(FunctionDaily::getPrayersTime(86400), "04:24|04:34|12:11|15:38|18:25|19:39|") << "tomorrow";
    sandbox.pinLocalIn("Etc/GMT-7", "2024-01-01T00:00:00");
    EXPECT_EQ(FunctionDaily::getPrayersTime(0), FunctionDaily::getPrayersTime(86399));
    EXPECT_NE(FunctionDaily::getPrayersTime(0), FunctionDaily::getPrayersTime(-1));
}

// The place's clock: a fixed UTC+7 here.
void placeAtUtcPlus7() {
    GlobalVariables* settings = GlobalVariables::getInstance();
    settings->timeZone = 7;
    settings->timeZoneId.clear();
}

TEST(CountDownPrayer, FindsTheNextPrayerFromTheLocalTime) {
    SettingsSandbox sandbox;
    placeAtUtcPlus7();
    const std::string line = "04:21|04:31|12:00|15:20|18:00|19:10|";
    struct Case { const char* now; const char* expected; };
    for (const Case& c : std::vector<Case>{
             {"2024-05-01T04:30:59", "00:00:01|1"},
             {"2024-05-01T04:31:00", "07:29:00|2"},  // at the second Fajr begins, Dhuhr is next
             {"2024-05-01T04:25:00", "00:06:00|1"},  // after imsak: Fajr, never imsak
             {"2024-05-01T00:00:00", "04:31:00|1"},
             {"2024-05-01T19:09:59", "00:00:01|5"},
             {"2024-05-01T21:00:00", "07:31:00|1"},  // after Isha: tomorrow's Fajr
             {"2024-05-01T23:59:59", "04:31:01|1"},
         }) {
        sandbox.pinLocalIn("Etc/GMT-7", c.now);
        EXPECT_EQ(FunctionDaily::countDownPrayer(line), c.expected) << c.now;
    }
}

TEST(CountDownPrayer, TimesThatCouldNotBeComputedAreSkipped) {
    SettingsSandbox sandbox;
    placeAtUtcPlus7();
    sandbox.pinLocalIn("Etc/GMT-7", "2024-06-21T14:00:00");
    EXPECT_EQ(FunctionDaily::countDownPrayer("|01:02|13:02||21:22||"), "07:22:00|4");
    sandbox.pinLocalIn("Etc/GMT-7", "2024-06-21T22:00:00");
    EXPECT_EQ(FunctionDaily::countDownPrayer("|01:02|13:02||21:22||"), "03:02:00|1");
    EXPECT_EQ(FunctionDaily::countDownPrayer("||13:02||||"), "15:02:00|2") << "the first time of the line comes round";
    EXPECT_EQ(FunctionDaily::countDownPrayer("||||||"), "24:00:00|1") << "nothing to count to: a whole day";
    EXPECT_EQ(FunctionDaily::countDownPrayer(""), "24:00:00|1");
}

TEST(Compass, TheHeadingIsTheVectorMeanOfTheLastTenReadings) {
    FunctionDaily compass;
    EXPECT_FLOAT_EQ(compass.heading(), 0);
    for (int i = 0; i < 10; ++i) compass.addCompassRead(i % 2 ? 359.0f : 1.0f);
    EXPECT_NEAR(compass.heading(), 0, 1e-3) << "not 180";

    FunctionDaily window;
    window.addCompassRead(180);
    for (int i = 0; i < 9; ++i) window.addCompassRead(90);
    EXPECT_GT(window.heading(), 90.5f) << "the oldest reading still counts";
    window.addCompassRead(90);
    EXPECT_EQ(window.window.size(), 10u);
    EXPECT_NEAR(window.heading(), 90, 1e-3) << "the eleventh reading pushes the oldest out";

    FunctionDaily west;
    for (int i = 0; i < 10; ++i) west.addCompassRead(270);
    EXPECT_NEAR(west.heading(), -90, 1e-3) << "headings run from -180 to 180";
}

}  // namespace
