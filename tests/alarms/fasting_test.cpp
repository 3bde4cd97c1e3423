// The fasting alarms: imsak and the sahur reminder, in Ramadan or every day.
#include <algorithm>

#include "alarms/AlarmSchedule.h"
#include "alarms/alarms_fixture.h"

namespace alarms_test {
namespace {

std::vector<AlarmEvent> imsakEvents(const std::vector<AlarmEvent>& events) {
    std::vector<AlarmEvent> out;
    std::copy_if(events.begin(), events.end(), std::back_inserter(out), [](const AlarmEvent& e) { return e.prayer == Imsak; });
    return out;
}

class FastingAlarms : public AlarmsTest {
protected:
    AlarmSettings jakarta(int imsak, int sahur, int everyDay, int correction = 0) {
        storePlace(-6.1754f, 106.8272f, "Asia/Jakarta", 7, "Jakarta");
        auto& store = sandbox.store();
        store.setInteger("calculationMethod", 7);
        store.setInteger("imsakAlarm", imsak);
        store.setInteger("sahurReminder", sahur);
        store.setInteger("fastingAlarmsEveryDay", everyDay);
        store.setInteger("hijriCorrection", correction);
        store.flush();
        return readAlarmSettings();
    }
    std::vector<AlarmEvent> day(const AlarmSettings& s, const char* date) {
        const int64_t start = at("Asia/Jakarta", std::string(date) + "T00:00:00");
        return imsakEvents(alarmEvents(s, start, start + 86400));
    }
};

// 10 February 2027 is 3 Ramadan 1448: imsak 04:29 (Subuh 04:39), the sahur reminder
// half an hour before; the list shows both.
TEST_F(FastingAlarms, InRamadanImsakAndTheSahurReminder) {
    AlarmSettings s = jakarta(1, 30, 0);
    auto events = day(s, "2027-02-10");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(scheduleLine(events[0]), "2027-02-10 03:59 +07:00  Imsak in 30 minutes (04:29)");
    EXPECT_EQ(scheduleLine(events[1]), "2027-02-10 04:29 +07:00  Imsak");
    EXPECT_NE(events[0].key(), events[1].key());
    // Only the reminder when imsak itself is off; nothing when both are.
    EXPECT_EQ(day(jakarta(0, 30, 0), "2027-02-10").size(), 1u);
    EXPECT_TRUE(day(jakarta(0, 0, 0), "2027-02-10").empty());
}

TEST_F(FastingAlarms, OutsideRamadanOnlyWhenWantedEveryDay) {
    EXPECT_TRUE(day(jakarta(1, 30, 0), "2027-01-10").empty());
    EXPECT_TRUE(day(jakarta(1, 30, 0), "2027-03-10").empty()) << "1 Syawal";
    auto every = day(jakarta(1, 30, 1), "2027-01-10");
    ASSERT_EQ(every.size(), 2u);
    const AlarmSettings everyDay = jakarta(1, 30, 1);
    EXPECT_EQ(prayerClock(every[1]), velmira::prayerTimesLine(everyDay.place, every[1].day).substr(0, 5))
        << "imsak at the line's first field";
}

// The user's correction moves which days are Ramadan, as it moves the calendar.
TEST_F(FastingAlarms, TheHijriCorrectionMovesTheFirstDay) {
    EXPECT_TRUE(day(jakarta(1, 0, 0), "2027-02-07").empty());
    EXPECT_EQ(day(jakarta(1, 0, 0, 1), "2027-02-07").size(), 1u);
    EXPECT_EQ(day(jakarta(1, 0, 0, 1), "2027-03-09").size(), 0u) << "1 Syawal a day earlier";
}

TEST_F(FastingAlarms, TheHandOverCarriesTheFastingSettings) {
    AlarmSettings s;
    ASSERT_TRUE(applyHandOver(s, R"({"store":{"imsakAlarm":0,"sahurReminder":45,"fastingAlarmsEveryDay":1,)"
                                 R"("hijriCorrection":-1}})"));
    EXPECT_FALSE(s.imsak);
    EXPECT_EQ(s.sahurMinutes, 45);
    EXPECT_TRUE(s.fastingEveryDay);
    EXPECT_EQ(s.hijri.correction, -1);
    AlarmSettings out;
    ASSERT_TRUE(applyHandOver(out, R"({"store":{"sahurReminder":500,"hijriCorrection":20}})"));
    EXPECT_EQ(out.sahurMinutes, 0) << "outside 0..120";
    EXPECT_EQ(out.hijri.correction, 0);
}

}  // namespace
}  // namespace alarms_test
