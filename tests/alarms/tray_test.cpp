// The tray indicator against a test tray host (a StatusNotifierWatcher that reads the
// item and its menu as a panel would) on a private session bus; and what the alarm
// service puts in it.
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "alarms/AlarmTray.h"
#include "alarms/TrayIndicator.h"
#include "alarms/alarms_fixture.h"
#include "alarms/bus_process.h"

namespace alarms_test {
namespace {

TrayState sampleState() {
    TrayState s;
    s.title = "Velmira prayer alarms";
    s.tooltip = "Next: Asr at 15:12, in 1 h 5 min";
    s.times = {"Fajr  04:21", "Dhuhr  11:52", "Asr  15:12", "Maghrib  18:10", "Isha  19:23"};
    s.silence = "Silence";
    s.snooze = "Snooze 5 minutes";
    s.open = "Open Velmira";
    s.silenceToday = "Silence today's alarms";
    s.resume = "Resume";
    s.stop = "Stop the alarm service";
    return s;
}

rapidjson::Document parse(const std::string& line) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    EXPECT_TRUE(d.IsObject()) << line;
    return d;
}

std::vector<std::string> visibleRows(const rapidjson::Document& d) {
    std::vector<std::string> out;
    for (const auto& row : d["menu"].GetArray())
        if (row[1].GetBool()) out.emplace_back(row[0].GetString());
    return out;
}

TEST(TrayIndicator, TheHostReadsTheTooltipAndMenuAndAClickedRowReachesTheService) {
    if (!BusProcess::available()) GTEST_SKIP() << "dbus-run-session or python3-dbus is not installed";
    BusProcess host(VELMIRA_STATUS_WATCHER, {"--click", "Silence today's alarms"});
    const std::string address = host.address();
    ASSERT_FALSE(address.empty());
    TrayState state = sampleState();
    std::vector<TrayAction> actions;
    TrayIndicator tray([&] { return state; },
                       [&](TrayAction a) {
                           actions.push_back(a);
                           if (a == TrayAction::SilenceToday) state.silencedToday = true;
                       },
                       address);
    ASSERT_TRUE(tray.connected());
    auto pump = [&] {
        ASSERT_TRUE(tray.dispatch());
        tray.refresh();
    };
    auto registered = parse(host.line(10000, pump));
    EXPECT_NE(std::string(registered["registered"].GetString()).find("org.kde.StatusNotifierItem-"),
              std::string::npos);
    EXPECT_TRUE(tray.registered());

    auto shown = parse(host.line(10000, pump));
    EXPECT_STREQ(shown["tooltip"][0].GetString(), "Velmira prayer alarms");
    EXPECT_STREQ(shown["tooltip"][1].GetString(), "Next: Asr at 15:12, in 1 h 5 min");
    EXPECT_STREQ(shown["id"].GetString(), "velmira");
    EXPECT_STREQ(shown["icon"].GetString(), "velmira");
    // No alarm sounds: its answers are hidden.
    EXPECT_EQ(visibleRows(shown),
              (std::vector<std::string>{"Fajr  04:21", "Dhuhr  11:52", "Asr  15:12", "Maghrib  18:10", "Isha  19:23",
                                        "Open Velmira", "Silence today's alarms", "Stop the alarm service"}));

    parse(host.line(10000, pump));  // the click
    auto after = parse(host.line(10000, pump));
    EXPECT_EQ(actions, (std::vector<TrayAction>{TrayAction::SilenceToday}));
    EXPECT_EQ(visibleRows(after)[6], "Resume");
}

TEST(TrayIndicator, WithoutATrayHostNothingBreaksAndAHostThatComesLaterGetsTheItem) {
    if (!BusProcess::available()) GTEST_SKIP() << "dbus-run-session or python3-dbus is not installed";
    BusProcess host(VELMIRA_STATUS_WATCHER, {"--late", "0.5"});
    const std::string address = host.address();
    ASSERT_FALSE(address.empty());
    TrayIndicator tray([] { return sampleState(); }, {}, address);
    ASSERT_TRUE(tray.connected());
    EXPECT_FALSE(tray.registered());
    auto registered = parse(host.line(10000, [&] { ASSERT_TRUE(tray.dispatch()); }));
    EXPECT_TRUE(registered.HasMember("registered"));
    EXPECT_TRUE(tray.registered());
    parse(host.line(10000, [&] { tray.dispatch(); }));  // the host reads it
}

TEST(TrayIndicator, WithoutABusItStaysQuiet) {
    TrayIndicator tray([] { return sampleState(); }, {}, "unix:path=/nonexistent/velmira-test-bus");
    EXPECT_FALSE(tray.connected());
    EXPECT_FALSE(tray.registered());
    EXPECT_TRUE(tray.dispatch());
    tray.refresh();
    EXPECT_EQ(tray.descriptor(), -1);
}

class AlarmTrayTest : public JakartaDayTest {};

TEST_F(AlarmTrayTest, TheTooltipGivesTheNextPrayerAndTheTimeLeftAndTheMenuTodaysFiveTimes) {
    settings.prayers[Dhuhr] = false;  // not announced, still one of today's times
    service.setSettings(settings, dayStart);
    const int64_t now = day[2].utc - 65 * 60 - 30;  // Asr in 65.5 minutes: shown as 1 h 6 min
    ASSERT_GT(now, day[1].utc);
    TrayState s = alarmTrayState(service, now);
    EXPECT_EQ(s.title, "Velmira prayer alarms");
    EXPECT_EQ(s.tooltip, "Next: Asr at " + prayerClock(day[2]) + ", in 1 h 6 min");
    ASSERT_EQ(s.times.size(), 5u);
    EXPECT_EQ(s.times[0], "Fajr  " + prayerClock(day[0]));
    EXPECT_EQ(s.times[1], "Dhuhr  " + prayerClock(day[1]));
    EXPECT_FALSE(s.canSilence);
    EXPECT_FALSE(s.silencedToday);

    // Today's alarms silenced: nothing more today, the tooltip says so; resumed, the
    // next ones sound again.
    service.silenceToday(now);
    s = alarmTrayState(service, now);
    EXPECT_FALSE(s.canSilence);
    EXPECT_TRUE(s.silencedToday);
    EXPECT_NE(s.tooltip.find("Today's alarms are silenced"), std::string::npos);
    service.wake(day[2].utc);
    EXPECT_TRUE(notifier.shown.empty());
    service.resume();
    service.wake(day[3].utc);
    ASSERT_EQ(notifier.shown.size(), 1u);
    EXPECT_EQ(notifier.shown[0].summary, "Maghrib " + prayerClock(day[3]));
    EXPECT_TRUE(alarmTrayState(service, day[3].utc).canSilence);
}

TEST_F(AlarmTrayTest, IndonesianTextsAndMinutesOnly) {
    settings.language = 0;
    service.setSettings(settings, dayStart);
    TrayState s = alarmTrayState(service, day[1].utc - 10 * 60);
    EXPECT_EQ(s.tooltip, "Berikutnya: Zuhur pukul " + prayerClock(day[1]) + ", 10 menit lagi");
    EXPECT_EQ(s.stop, "Hentikan layanan pengingat");
}

}  // namespace
}  // namespace alarms_test
