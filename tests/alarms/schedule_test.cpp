#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "alarms/AlarmSchedule.h"
#include "alarms/AlarmTexts.h"
#include "alarms/alarms_fixture.h"
#include "engine/services/config.h"
#include "prayer/FunctionDaily.h"
#include "support/temp_dir.h"

namespace alarms_test {
namespace {

// The HH:MM fields of a prayer-times line for the five prayers.
std::vector<std::string> prayerFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (int i = 0; i < 6; ++i) {
        size_t bar = line.find('|', start);
        if (i > 0) fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    return fields;
}

// Each day of a week: the five events at the minutes the day's line shows, in the
// place's clock with the offset in force.
void expectWeekMatchesTheLines(const AlarmSettings& settings, const std::vector<AlarmEvent>& events) {
    ASSERT_EQ(events.size(), 35u);
    for (size_t i = 0; i < events.size(); ++i) {
        const AlarmEvent& e = events[i];
        if (i > 0) {
            EXPECT_LT(events[i - 1].utc, e.utc);
        }
        EXPECT_EQ(e.prayer, static_cast<Prayer>(i % 5));
        EXPECT_EQ(e.offset, settings.place.zone->offsetAt(e.utc));
        const auto fields = prayerFields(velmira::prayerTimesLine(settings.place, e.day));
        EXPECT_EQ(prayerClock(e), fields[e.prayer]) << scheduleLine(e);
        EXPECT_EQ(e.utc % 60, 0);
    }
}

TEST_F(AlarmsTest, AWeekAtJakartaFollowsTheStoredPlaceAndMethod) {
    storePlace(-6.175392f, 106.827153f, "Asia/Jakarta", 7, "Jakarta");
    sandbox.store().setInteger("calculationMethod", 3);
    sandbox.store().flush();
    AlarmSettings settings = readAlarmSettings();
    EXPECT_EQ(settings.place.method, 3);
    EXPECT_EQ(settings.placeName, "Jakarta");
    const int64_t start = at("Asia/Jakarta", "2026-12-24T00:00:00");
    auto events = alarmEvents(settings, start, start + 7 * 86400);
    expectWeekMatchesTheLines(settings, events);
    EXPECT_EQ(scheduleLine(events[1]), "2026-12-24 " + prayerClock(events[1]) + " +07:00  Dhuhr");
    EXPECT_EQ(events.front().day.day, 24);
    EXPECT_EQ(events.back().day.day, 30);
}

TEST_F(AlarmsTest, AWeekAcrossTheChangeToSummerTimeKeepsEachPrayerAtItsLocalMinute) {
    storePlace(51.5074f, -0.1278f, "Europe/London", 0, "London");
    AlarmSettings settings = readAlarmSettings();
    const int64_t start = at("Europe/London", "2026-03-26T00:00:00");
    auto events = alarmEvents(settings, start, start + 7 * 86400);
    expectWeekMatchesTheLines(settings, events);
    // Before 29 March the clocks show UTC, after it UTC+1: Dhuhr, at the sun's
    // transit, keeps its instant from day to day and shows an hour later on the clock.
    const AlarmEvent& before = events[5 * 2 + 1];  // Dhuhr of 28 March
    const AlarmEvent& after = events[5 * 3 + 1];   // Dhuhr of 29 March
    EXPECT_EQ(before.offset, 0);
    EXPECT_EQ(after.offset, 3600);
    EXPECT_NEAR(static_cast<double>(after.prayerUtc - before.prayerUtc), 86400.0, 60.0);
    EXPECT_EQ(prayerClock(before).substr(0, 2), "12");
    EXPECT_EQ(prayerClock(after).substr(0, 2), "13");
}

TEST_F(AlarmsTest, TheEarlierReminderComesBeforeEachEnabledPrayerAndSwitchesLeaveOthersOut) {
    storePlace(-6.175392f, 106.827153f, "Asia/Jakarta", 7, "Jakarta");
    auto& store = sandbox.store();
    store.setInteger("notifEarlier", -10);
    store.setInteger("fajr", 0);
    store.setInteger("dhuhr", 0);
    store.setInteger("maghrib", 0);
    store.flush();
    AlarmSettings settings = readAlarmSettings();
    EXPECT_EQ(settings.earlierMinutes, 10);
    const int64_t start = at("Asia/Jakarta", "2026-12-24T00:00:00");
    auto events = alarmEvents(settings, start, start + 86400);
    ASSERT_EQ(events.size(), 4u);
    const Prayer expected[] = {Asr, Asr, Isha, Isha};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events[i].prayer, expected[i]);
        EXPECT_EQ(events[i].isReminder(), i % 2 == 0);
    }
    EXPECT_EQ(events[0].utc + 600, events[1].utc);
    EXPECT_EQ(events[0].prayerUtc, events[1].utc);
    EXPECT_EQ(scheduleLine(events[0]).substr(17),
              "+07:00  Asr in 10 minutes (" + prayerClock(events[1]) + ")");

    settings.enabled = false;  // the master switch
    EXPECT_TRUE(alarmEvents(settings, start, start + 86400).empty());
}

TEST_F(AlarmsTest, AStoredReminderOutsideItsRangeIsNone) {
    storePlace(-6.2f, 106.8f, "Asia/Jakarta", 7, "Jakarta");
    for (int stored : {5, -30, -400}) {
        sandbox.store().setInteger("notifEarlier", stored);
        sandbox.store().flush();
        EXPECT_EQ(readAlarmSettings().earlierMinutes, 0) << stored;
    }
}

TEST_F(AlarmsTest, ANewerHandOverCountsOverTheStoreAndABadOneIsIgnored) {
    storePlace(-6.2f, 106.8f, "Asia/Jakarta", 7, "Jakarta");
    const std::string handOver = ve::FileUtils::instance().writablePath() + "alarm-request.json";
    std::ofstream(handOver) << R"({"requested":"2026-12-24T10:00:00+0700","store":{"latitude":3.139,)"
                               R"("longitude":101.6869,"timeZoneId":"Asia/Kuala_Lumpur","timeZone":8,)"
                               R"("location_name":"Kuala Lumpur","asr":0,"adzanNotif":true,"notifEarlier":-15,)"
                               R"("adhanSound":0}})";
    AlarmSettings s = readAlarmSettings();
    EXPECT_FLOAT_EQ(s.place.latitude, 3.139f);
    EXPECT_EQ(s.place.zone->name(), "Asia/Kuala_Lumpur");
    EXPECT_EQ(s.placeName, "Kuala Lumpur");
    EXPECT_FALSE(s.prayers[Asr]);
    EXPECT_TRUE(s.prayers[Dhuhr]);
    EXPECT_EQ(s.earlierMinutes, 15);
    EXPECT_EQ(s.sound, 0);

    AlarmSettings kept = s;
    EXPECT_FALSE(applyHandOver(kept, "not json"));
    EXPECT_FALSE(applyHandOver(kept, R"({"store":3})"));
    EXPECT_TRUE(applyHandOver(kept, R"({"store":{"latitude":200,"longitude":10,"timeZoneId":"../../etc/passwd"}})"));
    EXPECT_FLOAT_EQ(kept.place.latitude, 3.139f);  // out of range: not used
    EXPECT_EQ(kept.place.zone->name(), "Asia/Kuala_Lumpur");
}

TEST_F(AlarmsTest, NotificationTextsInBothLanguages) {
    AlarmSettings s;
    s.placeName = "Jakarta";
    AlarmEvent e;
    e.offset = 7 * 3600;
    // Dhuhr and its reminder; imsak and the sahur reminder before it.
    struct Case {
        Prayer prayer; const char* when; int language; int before; const char* summary; const char* body;
        const char* silence;
    };
    const Case cases[] = {
        {Dhuhr, "2026-12-24T11:53:00", 0, 0, "Zuhur 11:53", "Waktunya salat Zuhur di Jakarta", "Senyapkan"},
        {Dhuhr, "2026-12-24T11:53:00", 1, 0, "Dhuhr 11:53", "Time for Dhuhr prayer in Jakarta", "Silence"},
        {Dhuhr, "2026-12-24T11:53:00", 0, 10, "Zuhur 10 menit lagi", "Salat Zuhur pukul 11:53 di Jakarta", "Senyapkan"},
        {Dhuhr, "2026-12-24T11:53:00", 1, 10, "Dhuhr in 10 minutes", "Dhuhr prayer at 11:53 in Jakarta", "Silence"},
        {Imsak, "2027-02-10T04:29:00", 0, 0, "Imsak 04:29", "Waktu imsak di Jakarta: saatnya berhenti makan sebelum Subuh",
         "Senyapkan"},
        {Imsak, "2027-02-10T04:29:00", 1, 0, "Imsak 04:29", "Imsak in Jakarta: time to stop eating before Fajr", "Silence"},
        {Imsak, "2027-02-10T04:29:00", 0, 30, "Sahur: imsak 30 menit lagi", "Imsak pukul 04:29 di Jakarta", "Senyapkan"},
        {Imsak, "2027-02-10T04:29:00", 1, 30, "Sahur: imsak in 30 minutes", "Imsak at 04:29 in Jakarta", "Silence"},
    };
    for (const auto& c : cases) {
        s.language = c.language;
        e.prayer = c.prayer;
        e.prayerUtc = at("Asia/Jakarta", c.when);
        e.minutesBefore = c.before;
        e.utc = e.prayerUtc - c.before * 60;
        auto t = notificationText(e, s);
        EXPECT_EQ(t.summary, c.summary);
        EXPECT_EQ(t.body, c.body);
        EXPECT_EQ(t.silence, c.silence);
    }
}

// A sound theme and the user's files in a temporary folder.
class SoundChoices : public AlarmsTest {
protected:
    void SetUp() override {
        AlarmsTest::SetUp();
        const char* old = std::getenv("XDG_DATA_DIRS");
        savedDirs_ = old ? old : "";
        hadDirs_ = old != nullptr;
        std::filesystem::create_directories(dir.file("share/sounds/freedesktop/stereo"));
        setenv("XDG_DATA_DIRS", (dir.file("nowhere") + ":" + dir.file("share")).c_str(), 1);
    }
    void TearDown() override {
        if (hadDirs_) setenv("XDG_DATA_DIRS", savedDirs_.c_str(), 1);
        else unsetenv("XDG_DATA_DIRS");
        for (const char* name : {"alarm.sound_file", "alarm.sound_file.fajr"}) ve::Config::instance().clear(name);
        AlarmsTest::TearDown();
    }
    std::string touch(const std::string& name) {
        std::ofstream(dir.file(name)) << "x";
        return dir.file(name);
    }
    testing_support::TempDir dir;

private:
    std::string savedDirs_;
    bool hadDirs_ = false;
};

TEST_F(SoundChoices, TheListHoldsTheSoundsFoundNamedInTheLanguage) {
    const std::string alarm = touch("share/sounds/freedesktop/stereo/alarm-clock-elapsed.oga");
    const std::string bell = touch("share/sounds/freedesktop/stereo/bell.oga");
    auto choices = alarmSoundChoices(1);
    ASSERT_EQ(choices.size(), 3u);  // no user file, no ringing sound
    EXPECT_EQ(choices[0].stored, SystemAlarm);
    EXPECT_EQ(choices[0].name, "System alarm sound");
    EXPECT_EQ(choices[0].path, alarm);
    EXPECT_EQ(choices[1].stored, Bell);
    EXPECT_EQ(choices[1].path, bell);
    EXPECT_EQ(choices[2].stored, Silent);
    EXPECT_TRUE(choices[2].path.empty());

    const std::string own = touch("adzan.mp3");
    ve::Config::instance().set("alarm.sound_file", own);
    choices = alarmSoundChoices(0);
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[0].name, "Suara alarm sistem");
    EXPECT_EQ(choices[1].stored, UserFile);
    EXPECT_EQ(choices[1].name, "Berkas suara Anda: adzan.mp3");
    EXPECT_EQ(choices[3].name, "Tanpa suara (notifikasi saja)");
}

TEST_F(SoundChoices, EachPrayerPlaysItsOwnFileTheChoiceOrTheSystemAlarm) {
    const std::string alarm = touch("share/sounds/freedesktop/stereo/alarm-clock-elapsed.oga");
    const std::string own = touch("adzan.mp3");
    const std::string dawn = touch("subuh.ogg");
    AlarmSettings s;
    s.sound = UserFile;
    EXPECT_EQ(alarmSoundFor(s, Dhuhr), alarm);  // no file set: the system alarm
    ve::Config::instance().set("alarm.sound_file", own);
    ve::Config::instance().set("alarm.sound_file.fajr", dawn);
    EXPECT_EQ(alarmSoundFor(s, Dhuhr), own);
    EXPECT_EQ(alarmSoundFor(s, Fajr), dawn);
    s.sound = Bell;  // not installed here
    EXPECT_EQ(alarmSoundFor(s, Dhuhr), alarm);
    EXPECT_EQ(alarmSoundFor(s, Fajr), dawn);
    s.sound = Silent;
    EXPECT_EQ(alarmSoundFor(s, Fajr), "");
    ve::Config::instance().set("alarm.sound_file", dir.file("missing.mp3"));
    s.sound = UserFile;
    EXPECT_EQ(alarmSoundFor(s, Dhuhr), alarm);
}

}  // namespace
}  // namespace alarms_test
