// The exit's hand-over as the desktop host writes it, read by the alarm service.
#include <filesystem>

#include "alarms/alarms_fixture.h"
#include "engine/services/native_host.h"
#include "host/desktop_host.h"
#include "orvlib/ORV_Bridge.h"
#include "orvlib/ORV_FileUtils.h"

namespace alarms_test {
namespace {

TEST_F(AlarmsTest, TheServiceReadsTheHandOverTheExitWritesEvenWithoutTheStore) {
    ORV_Bridge::getInstance();
    host::DesktopHost desktop;
    desktop.install();
    storePlace(-7.2575f, 112.7521f, "Asia/Jakarta", 7, "Surabaya");
    auto& store = sandbox.store();
    store.setInteger("isha", 0);
    store.setInteger("notifEarlier", -20);
    store.setInteger("adhanSound", 4);
    store.setBool("adzanNotif", true);
    store.flush();
    ASSERT_EQ(ORV_FileUtils::getIntegerJava(ve::hostActivityClass().c_str(), "callAlarmService"), 1);
    // Only the hand-over is left.
    ve::UserDefault::resetInstance();
    std::filesystem::remove(ve::FileUtils::instance().writablePath() + "UserDefault.sqlite");
    AlarmSettings s = readAlarmSettings();
    EXPECT_NEAR(s.place.latitude, -7.2575f, 1e-4);
    EXPECT_NEAR(s.place.longitude, 112.7521f, 1e-4);
    ASSERT_TRUE(s.place.zone);
    EXPECT_EQ(s.place.zone->name(), "Asia/Jakarta");
    EXPECT_EQ(s.placeName, "Surabaya");
    EXPECT_FALSE(s.prayers[Isha]);
    EXPECT_TRUE(s.prayers[Fajr]);
    EXPECT_EQ(s.earlierMinutes, 20);
    EXPECT_EQ(s.sound, 4);
    EXPECT_TRUE(s.enabled);
}

}  // namespace
}  // namespace alarms_test
