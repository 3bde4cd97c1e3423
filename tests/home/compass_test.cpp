// The desktop's compass: a configured heading, turned by the arrow keys, sent through
// the accelerometer channel while the program has the compass sensor on.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/services/config.h"
#include "host/compass.h"
#include "host/desktop_host.h"

namespace {

struct Compass : ::testing::Test {
    void SetUp() override {
        compass.setReadingSink([this](double azimuth) { readings.push_back(azimuth); });
        compass.setTurnSource([this] { return turn; });
    }
    void TearDown() override { ve::Config::instance().clear("compass.heading"); }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) compass.update(1.0 / 60);
    }
    host::DesktopCompass compass;
    std::vector<double> readings;
    int turn = 0;
};

}  // namespace

TEST_F(Compass, SendsTheConfiguredHeadingTenTimesASecondWhileOn) {
    ve::Config::instance().set("compass.heading", "-30");
    run(1);
    EXPECT_TRUE(readings.empty()) << "nothing before the program asks";
    compass.enable(1);
    EXPECT_FLOAT_EQ(compass.heading(), 330);
    run(1);
    ASSERT_EQ(readings.size(), 10u);
    EXPECT_DOUBLE_EQ(readings.front(), 30) << "facing 330, north lies 30 degrees to the right";
    compass.disable(1);
    run(1);
    EXPECT_EQ(readings.size(), 10u);
}

TEST_F(Compass, TheArrowKeysTurnIt) {
    compass.enable(1);
    turn = 1;
    run(1);
    EXPECT_NEAR(compass.heading(), 90, 0.01);
    turn = -1;
    run(2);
    EXPECT_NEAR(compass.heading(), 270, 0.01) << "round through north";
    EXPECT_NEAR(readings.back(), 90, 9.01) << "the last reading is at most a tenth of a second old";
}

TEST_F(Compass, OnlyTheCompassSensorIsThere) {
    compass.enable(0);
    run(1);
    EXPECT_FALSE(compass.enabled());
    EXPECT_TRUE(readings.empty());
}

// A window that draws only changes sleeps until the host's next timed step: the next
// reading while the compass is on, nothing timed while it is off.
TEST(DesktopHostCompass, TheNextReadingIsTheHostsNextTimedStep) {
    host::DesktopHost desktop;
    desktop.compass().setReadingSink([](double) {});
    desktop.compass().setTurnSource([] { return 0; });
    EXPECT_TRUE(std::isinf(desktop.secondsToNextUpdate()));
    desktop.compass().enable(1);
    EXPECT_DOUBLE_EQ(desktop.secondsToNextUpdate(), 0) << "the first reading goes out with the next frame";
    desktop.update(0.02);
    EXPECT_NEAR(desktop.secondsToNextUpdate(), 0.1, 1e-9);
    desktop.update(0.04);
    EXPECT_NEAR(desktop.secondsToNextUpdate(), 0.06, 1e-9);
    desktop.compass().disable(1);
    EXPECT_TRUE(std::isinf(desktop.secondsToNextUpdate()));
}

TEST(DesktopHostCompass, TheBridgeClassSwitchesIt) {
    host::DesktopHost desktop;
    std::vector<double> readings;
    desktop.compass().setReadingSink([&](double azimuth) { readings.push_back(azimuth); });
    desktop.compass().setTurnSource([] { return 0; });
    ASSERT_TRUE(desktop.callStaticMethod(ve::hostBridgeClass(), "enableAccelerometer", "(I)V", {int32_t(1)}));
    EXPECT_TRUE(desktop.compass().enabled());
    desktop.update(0.2);
    EXPECT_FALSE(readings.empty());
    ASSERT_TRUE(desktop.callStaticMethod(ve::hostBridgeClass(), "disableAccelerometer", "(I)V", {int32_t(1)}));
    EXPECT_FALSE(desktop.compass().enabled());
}
