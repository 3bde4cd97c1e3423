#include "alarms/AlarmService.h"
#include "alarms/AlarmTexts.h"
#include "alarms/alarms_fixture.h"
#include "engine/services/audio_engine.h"

namespace alarms_test {
namespace {

class ServiceTest : public JakartaDayTest {
protected:
    // Runs the service as its loop would, from wake to wake, up to `until`.
    int64_t runUntil(int64_t from, int64_t until) {
        int64_t t = from;
        for (int guard = 0; guard < 1000; ++guard) {
            service.wake(t);
            int64_t next = service.nextWake(t);
            if (next >= until) break;
            t = next > t ? next : t + 1;
        }
        return t;
    }
    const AlarmService::Record* recordOf(Prayer p, bool reminder = false) const {
        for (const auto& r : service.history())
            if (r.event.prayer == p && r.event.isReminder() == reminder) return &r;
        return nullptr;
    }
};

TEST_F(ServiceTest, ADayIsAnnouncedEachPrayerAtItsMinuteWithItsSound) {
    service.setSettings(settings, dayStart);
    EXPECT_EQ(service.nextWake(dayStart), day[0].utc);
    runUntil(dayStart, dayStart + 86400);
    ASSERT_EQ(notifier.shown.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(service.history()[i].at, day[i].utc);
        EXPECT_FALSE(service.history()[i].skipped);
    }
    EXPECT_EQ(notifier.shown[1].summary, "Dhuhr " + prayerClock(day[1]));
    EXPECT_EQ(notifier.shown[1].body, "Time for Dhuhr prayer in Jakarta");
    EXPECT_EQ(sound.played.size(), 5u);
    EXPECT_EQ(sound.stopped, 5);  // each sound ends after its length
    EXPECT_FALSE(sound.playing());
}

TEST_F(ServiceTest, TheEarlierReminderIsAnnouncedWithoutSound) {
    settings.earlierMinutes = 10;
    for (Prayer p : {Fajr, Asr, Maghrib, Isha}) settings.prayers[p] = false;
    service.setSettings(settings, dayStart);
    runUntil(dayStart, dayStart + 86400);
    ASSERT_EQ(notifier.shown.size(), 2u);
    EXPECT_EQ(notifier.shown[0].summary, "Dhuhr in 10 minutes");
    EXPECT_EQ(service.history()[0].at, day[1].utc - 600);
    EXPECT_EQ(notifier.shown[1].summary, "Dhuhr " + prayerClock(day[1]));
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(ServiceTest, AfterASuspendWhatIsAFewMinutesLateIsAnnouncedAndWhatIsLongPastSkipped) {
    service.setSettings(settings, day[1].utc - 3600);  // an hour before Dhuhr
    service.wake(day[1].utc - 3600);
    // The computer sleeps and wakes three minutes after Dhuhr.
    service.wake(day[1].utc + 180);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(recordOf(Dhuhr)->at, day[1].utc + 180);
    // It sleeps again and wakes two hours after Asr, shortly before Maghrib.
    const int64_t late = day[2].utc + 7200;
    ASSERT_LT(late, day[3].utc);
    service.wake(late);
    EXPECT_EQ(notifier.shown.size(), 1u);
    ASSERT_NE(recordOf(Asr), nullptr);
    EXPECT_TRUE(recordOf(Asr)->skipped);
    EXPECT_EQ(service.nextWake(late), day[3].utc);
}

TEST_F(ServiceTest, AClockJumpForwardPastADayAndBackwardsAnnouncesNothingTwice) {
    service.setSettings(settings, dayStart);
    runUntil(dayStart, day[1].utc + 120);  // Fajr and Dhuhr announced, their sounds ended
    ASSERT_EQ(notifier.shown.size(), 2u);
    // The clock is set back an hour: Dhuhr comes round again but is not said again.
    const int64_t back = day[1].utc - 3600;
    service.wake(back);
    EXPECT_EQ(service.nextWake(back), day[2].utc);
    runUntil(back, day[2].utc + 1);
    ASSERT_EQ(notifier.shown.size(), 3u);
    EXPECT_EQ(service.history().back().event.prayer, Asr);
    // The clock is set forward by two days: the next day's events are computed and
    // what it jumped over is not announced.
    const int64_t ahead = day[2].utc + 2 * 86400 + 1800;
    service.wake(ahead);
    EXPECT_EQ(notifier.shown.size(), 3u);
    const auto next = service.upcoming(ahead);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.front().prayer, Maghrib);
    EXPECT_EQ(service.nextWake(ahead), next.front().utc);
    EXPECT_NEAR(static_cast<double>(next.front().utc - day[3].utc), 2 * 86400.0, 180.0);
}

TEST_F(ServiceTest, NewSettingsWhileWaitingChangeWhatComesAndNotWhatWasSaid) {
    service.setSettings(settings, dayStart);
    runUntil(dayStart, day[1].utc - 60);
    ASSERT_EQ(notifier.shown.size(), 1u);  // Fajr
    // Dhuhr switched off and the reminder set while the service waits for Dhuhr.
    AlarmSettings changed = settings;
    changed.prayers[Dhuhr] = false;
    changed.earlierMinutes = 5;
    service.setSettings(changed, day[1].utc - 60);
    EXPECT_EQ(service.nextWake(day[1].utc - 60), day[2].utc - 300);
    runUntil(day[1].utc - 60, day[2].utc + 1);
    ASSERT_EQ(notifier.shown.size(), 3u);
    EXPECT_EQ(notifier.shown[1].summary, "Asr in 5 minutes");
    EXPECT_EQ(notifier.shown[2].summary, "Asr " + prayerClock(day[2]));
    // Notifications switched off altogether: nothing is due; the service only looks
    // again when its computed stretch is used up.
    service.reply(Notifier::Reply::Silence, 3, day[1].utc);
    changed.enabled = false;
    service.setSettings(changed, day[2].utc + 1);
    const int64_t refresh = service.nextWake(day[2].utc + 1);
    EXPECT_GE(refresh, day[2].utc + 86400);
    EXPECT_TRUE(service.upcoming(day[2].utc + 1).empty());
    service.wake(refresh);  // the next stretch is computed then, and the next look a day later
    EXPECT_EQ(service.nextWake(refresh), refresh + 86400);
}

TEST_F(ServiceTest, TheSilenceButtonEndsTheSoundOfItsNotification) {
    service.setSettings(settings, day[1].utc - 10);
    service.wake(day[1].utc);
    ASSERT_TRUE(sound.playing());
    EXPECT_EQ(service.nextWake(day[1].utc), day[1].utc + 60);  // the sound's end
    service.reply(Notifier::Reply::Silence, 99, day[1].utc);  // another notification's button
    EXPECT_TRUE(sound.playing());
    service.reply(Notifier::Reply::Silence, 1, day[1].utc);
    EXPECT_FALSE(sound.playing());
}

}  // namespace
}  // namespace alarms_test

namespace alarms_test {
namespace {

// The real sound on SDL's dummy audio driver: the device is open only while it plays.
TEST(AlarmSoundTest, PlaysTheThemeAlarmForItsLengthAndGivesTheDeviceBack) {
    const std::string alarm = themeSound("alarm-clock-elapsed");
    if (alarm.empty()) GTEST_SKIP() << "sound-theme-freedesktop is not installed";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AlarmSound sound;
    const double seconds = sound.play(alarm);
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 60.0);
    EXPECT_TRUE(sound.playing());
    EXPECT_STREQ(ve::AudioEngine::getInstance().backend().name(), "sdl_mixer");
    sound.stop();
    EXPECT_FALSE(sound.playing());
    EXPECT_STREQ(ve::AudioEngine::getInstance().backend().name(), "null");
    EXPECT_EQ(sound.play(""), 0.0);  // silent: nothing opened
    EXPECT_EQ(sound.play("/nonexistent/adzan.mp3"), 0.0);
    EXPECT_FALSE(sound.playing());
}

}  // namespace
}  // namespace alarms_test

namespace alarms_test {
namespace {

TEST_F(ServiceTest, FajrCanBeSnoozedForFiveMinutesAndIsCalledAgainThenOtherPrayersNot) {
    service.setSettings(settings, dayStart);
    service.wake(day[0].utc);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].snooze, "Snooze 5 minutes");
    EXPECT_TRUE(notifier.shown[0].sounding);
    EXPECT_EQ(notifier.shown[0].silence, "Silence");
    service.reply(Notifier::Reply::Snooze, 1, day[0].utc + 20);
    EXPECT_FALSE(sound.playing());
    EXPECT_EQ(service.nextWake(day[0].utc + 20), day[0].utc + 20 + AlarmService::kSnoozeSeconds);
    service.wake(day[0].utc + 320);
    ASSERT_EQ(notifier.shown.size(), 2u);
    EXPECT_EQ(notifier.shown[1].summary, notifier.shown[0].summary);
    EXPECT_TRUE(sound.playing());
    EXPECT_EQ(sound.played.size(), 2u);
    // The first notification's late dismissal does not touch the new sound.
    service.reply(Notifier::Reply::Closed, 1, day[0].utc + 330);
    EXPECT_TRUE(sound.playing());
    service.reply(Notifier::Reply::Silence, 2, day[0].utc + 340);
    EXPECT_FALSE(sound.playing());

    // Dhuhr offers no snooze, and a snooze reply for it changes nothing.
    service.wake(day[1].utc);
    EXPECT_TRUE(notifier.shown.back().snooze.empty());
    service.reply(Notifier::Reply::Snooze, static_cast<uint32_t>(notifier.shown.size()), day[1].utc + 5);
    EXPECT_TRUE(sound.playing());
    EXPECT_EQ(service.nextWake(day[1].utc + 5), day[1].utc + 60);  // only the sound's end
}

TEST_F(ServiceTest, TheNotificationClickedOpensTheWindowAndLeavesTheSound) {
    int opened = 0;
    service.setWindowOpener([&] { ++opened; });
    service.setSettings(settings, dayStart);
    service.wake(day[1].utc);
    service.reply(Notifier::Reply::Open, 1, day[1].utc + 3);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(sound.playing());
}

}  // namespace
}  // namespace alarms_test

namespace alarms_test {
namespace {

// The two days the Sun stands over the Kaaba are announced at their minute, where the
// Sun is up at the place, and not when the setting is off.
TEST_F(ServiceTest, TheKaabaPassagesAreAnnouncedAtTheirMinuteWhereTheSunIsUp) {
    const int64_t from = at("Asia/Jakarta", "2026-05-27T00:00:00");
    for (bool on : {true, false}) {
        RecordingNotifier heard;
        RecordingSound quiet;
        AlarmService kaaba(heard, quiet);
        kaaba.setAnnounceKaabaDays(on);
        kaaba.setSettings(settings, from);
        std::vector<int64_t> when;
        for (int64_t t = from, guard = 0; t < from + 2 * 86400 && guard < 1000; ++guard) {
            const size_t before = heard.shown.size();
            kaaba.wake(t);
            for (size_t i = before; i < heard.shown.size(); ++i)
                if (heard.shown[i].summary == "The Sun stands over the Kaaba") when.push_back(t);
            const int64_t next = kaaba.nextWake(t);
            t = next > t ? next : t + 1;
        }
        if (!on) {
            EXPECT_TRUE(when.empty());
            continue;
        }
        ASSERT_EQ(when.size(), 2u);
        EXPECT_EQ(when[0], at("Asia/Jakarta", "2026-05-27T16:18:00"));
        EXPECT_EQ(when[1], at("Asia/Jakarta", "2026-05-28T16:18:00"));
        EXPECT_TRUE(quiet.played.size() >= 5u);  // the prayers sound; the passages do not add a sound
    }
}

}  // namespace
}  // namespace alarms_test
