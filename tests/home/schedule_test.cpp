// The schedule of the home screen: the five times, the countdown and its highlight,
// the Hijri date and the next holiday, across Isha and midnight.
#include "home/home_fixture.h"

#include "calendar/IslamicDate.h"
#include "core/Function.h"
#include "engine/scene/layer.h"
#include "engine/ui/image_view.h"
#include "prayer/FunctionDaily.h"

using namespace home_test;

namespace {

const char* const kPictures[] = {"subuhImage", "zuhurImage", "asharImage", "maghribImage", "isyaImage"};
const char* const kShadows[] = {"subuhShadow", "zuhurShadow", "asharShadow", "maghribShadow", "isyaShadow"};
const char* const kClocks[] = {"subuhClockText", "zuhurClockText", "asharClockText", "maghribClockText", "isyaClockText"};

int secondsOf(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 3600 + std::stoi(hhmm.substr(3, 2)) * 60; }

class Schedule : public HomeTest {
protected:
    // Steps the director by large frames (the countdown and the clock follow dt).
    void advance(double total, float step = 60) {
        while (total > 0) {
            float dt = static_cast<float>(std::min<double>(step, total));
            ve::Director::instance().mainLoop(dt);
            total -= dt;
        }
    }
    std::vector<std::string> line() { return Function::splitString(FunctionDaily::getPrayersTime(0), '|'); }
    std::string counterParent() {
        ve::Node* counter = widget("counterText");
        return counter && counter->getParent() ? counter->getParent()->getName() : "";
    }
};

}  // namespace

TEST_F(Schedule, ShowsTodaysTimesAndWritesThemForTheAlarmService) {
    start("2026-03-05T10:00:00");
    auto times = line();
    ASSERT_EQ(times.size(), 6u);
    const char* keys[] = {"fajr_time", "dhuhr_time", "asr_time", "maghrib_time", "isha_time"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(textOf(kClocks[i]), times[i + 1]) << kClocks[i];
        EXPECT_EQ(store().getString(keys[i]), times[i + 1]) << keys[i];
    }
    EXPECT_EQ(textOf("labelLocation"), "Jakarta");
    EXPECT_EQ(textOf("subuhLabelText"), "Subuh");
    EXPECT_EQ(textOf("isyaLabelText"), "Isya");
    EXPECT_EQ(textOf("jadwalTitle"), "Jadwal");
    EXPECT_EQ(textOf("jadwalTitle2"), "Salat");
    ve::Scene* scene = ve::Director::instance().getRunningScene();
    EXPECT_EQ(scene->getTag(), MainScene::kSceneTag);
    EXPECT_EQ(home()->getTag(), MainScene::kLayerTag);
}

TEST_F(Schedule, CountdownTargetsTheNextPrayerAndItsPicture) {
    start("2026-03-05T10:00:00");
    auto times = line();
    MainScene* h = home();
    EXPECT_EQ(h->nextPrayer, 2);
    EXPECT_EQ(counterParent(), "zuhurImage");
    EXPECT_EQ(widget("counterText")->getPosition(), ve::Point(0, -56));
    frames(1);
    int left = secondsOf(times[2]) - 10 * 3600;
    // One frame of the countdown has passed since the screen was built.
    EXPECT_EQ(textOf("counterText"), Function::secondToString(left - 2 * kFrame));
    EXPECT_EQ(dynamic_cast<ve::ui::ImageView*>(widget("zuhurImage"))->getTextureName(), "zuhur_on.png");
    EXPECT_FALSE(widget("zuhurShadow")->isVisible());
    EXPECT_TRUE(widget("subuhShadow")->isVisible()) << "the prayer before the target is dimmed";
}

TEST_F(Schedule, TheTargetMovesOnWhenItsPrayerBegins) {
    // Two seconds before a prayer begins, then past it: the next one is the target, its
    // picture lights up and the one just begun is dimmed again.
    struct Case { int begins; int next; };
    for (const Case& c : std::vector<Case>{{2, 3}, {5, 1}}) {
        testing_support::SettingsSandbox::pinLocal("2026-03-05T10:00:00");
        const int at = secondsOf(line()[static_cast<size_t>(c.begins)]) - 2;
        char when[32];
        std::snprintf(when, sizeof when, "2026-03-05T%02d:%02d:%02d", at / 3600, at % 3600 / 60, at % 60);
        start(when);
        ASSERT_EQ(home()->nextPrayer, c.begins) << when;
        EXPECT_FALSE(widget(kShadows[c.begins - 1])->isVisible());
        seconds(2.1);
        EXPECT_EQ(home()->nextPrayer, c.next) << "at the second a prayer begins, the next is the target";
        EXPECT_EQ(counterParent(), kPictures[c.next - 1]);
        const std::string was = dynamic_cast<ve::ui::ImageView*>(widget(kPictures[c.begins - 1]))->getTextureName();
        EXPECT_EQ(was.find("_on"), std::string::npos) << "the former target has its picture back: " << was;
        const std::string now = dynamic_cast<ve::ui::ImageView*>(widget(kPictures[c.next - 1]))->getTextureName();
        EXPECT_NE(now.find("_on"), std::string::npos) << now;
        EXPECT_FALSE(widget(kShadows[c.next - 1])->isVisible());
        EXPECT_TRUE(widget(kShadows[c.begins - 1])->isVisible());
        EXPECT_EQ(home()->lastHighlighted, c.next);
    }
}

TEST_F(Schedule, AfterIshaTheCountdownRunsToTomorrowsFajrAndTheDayTurnsAtMidnight) {
    start("2026-03-05T21:00:00");
    auto today = line();
    const auto tomorrow = Function::splitString(FunctionDaily::getPrayersTime(86400), '|');
    MainScene* h = home();
    EXPECT_EQ(h->nextPrayer, 1);
    EXPECT_EQ(counterParent(), "subuhImage") << "after Isha the countdown sits on the Fajr picture";
    EXPECT_TRUE(widget("isyaShadow")->isVisible()) << "for Fajr the Isha picture is dimmed";
    const int toFajr = secondsOf(tomorrow[1]) + 86400 - 21 * 3600;
    EXPECT_FLOAT_EQ(h->remainingSeconds, static_cast<float>(toFajr) - kFrame) << "tomorrow's Fajr, not today's";
    const std::string hijriBefore = textOf("tanggalLabel");
    const std::string weekdayBefore = textOf("hariLabel");

    // Just before midnight: still today.
    advance(3 * 3600 - 120);
    EXPECT_EQ(textOf("subuhClockText"), today[1]);
    EXPECT_EQ(textOf("tanggalLabel"), hijriBefore);
    // Past midnight, the hours of sahur: the new day's times, Hijri date and weekday,
    // and the countdown still aims at the same Fajr.
    advance(180, 1);
    EXPECT_EQ(textOf("subuhClockText"), tomorrow[1]);
    EXPECT_EQ(textOf("isyaClockText"), tomorrow[5]);
    EXPECT_NE(textOf("tanggalLabel"), hijriBefore);
    EXPECT_NE(textOf("hariLabel"), weekdayBefore);
    EXPECT_EQ(h->nextPrayer, 1);
    EXPECT_NEAR(h->remainingSeconds, toFajr - 3 * 3600 - 60, 2);
}

// The computer on Jakarta time, the place in Makassar (UTC+8): the times are
// Makassar's and the countdown counts from Makassar's clock.
TEST_F(Schedule, APlaceInAnotherZoneCountsDownByThatPlacesClock) {
    store().setFloat("latitude", -5.1477f);
    store().setFloat("longitude", 119.4327f);
    store().setInteger("timeZone", 8);
    store().setString("timeZoneId", "Asia/Makassar");
    start("2026-03-05T10:00:00");  // 11:00 in Makassar
    auto times = line();
    EXPECT_EQ(home()->nextPrayer, 2);
    EXPECT_NEAR(home()->remainingSeconds, secondsOf(times[2]) - 11 * 3600, 1) << times[2];
}

TEST_F(Schedule, HijriDateWithTheCorrectionAndTheWeekdayOfToday) {
    start("2026-03-05T10:00:00");  // Thursday
    const int days0 = std::stoi(textOf("countdownText"));
    const std::string date0 = textOf("tanggalLabel");
    IslamicDate today(IslamicDate::todayAbsDay());
    EXPECT_EQ(date0, std::to_string(today.day) + " " + GlobalVariables::getString("month" + std::to_string(today.month)) +
                         "\n" + std::to_string(today.year) + " H");
    EXPECT_EQ(textOf("hariLabel"), "Kamis");
    EXPECT_EQ(textOf("countdownLabelText").rfind(GlobalVariables::getString("counterto") + " ", 0), 0u);

    store().setInteger("hijriCorrection", 1);
    start("2026-03-05T10:00:00");
    IslamicDate tomorrow(IslamicDate::todayAbsDay() + 1);
    EXPECT_EQ(textOf("tanggalLabel"), std::to_string(tomorrow.day) + " " +
                                          GlobalVariables::getString("month" + std::to_string(tomorrow.month)) + "\n" +
                                          std::to_string(tomorrow.year) + " H");
    EXPECT_EQ(textOf("hariLabel"), "Kamis") << "the weekday is the device's today";
    if (days0 > 0) {
        EXPECT_EQ(std::stoi(textOf("countdownText")), days0 - 1);
    }
}

TEST_F(Schedule, DaysToTheNextHolidayCountFromTheShownDate) {
    // 1 Ramadan 1447 is 18 February 2026 in the tabular calendar; the holiday of the day
    // itself counts 0 days, Nuzul al-Quran (17 Ramadan) follows.
    struct Case { const char* when; int days; const char* holiday; };
    for (const Case& c : std::vector<Case>{{"2026-02-18T08:00:00", 0, "ramadhan"},
                                           {"2026-02-19T08:00:00", 15, "nuzulquran"},
                                           {"2026-03-06T08:00:00", 0, "nuzulquran"},
                                           {"2026-03-07T08:00:00", 13, "eidfitr"}}) {
        start(c.when);
        EXPECT_EQ(textOf("countdownText"), std::to_string(c.days)) << c.when;
        EXPECT_EQ(textOf("countdownLabelText"), "Menuju " + GlobalVariables::getString(c.holiday)) << c.when;
        EXPECT_EQ(textOf("dayLabel"), "hari");
    }
}

TEST_F(Schedule, ATimeTheSunDoesNotGiveShowsDashesAndIsSkipped) {
    // Near the pole at midsummer the sun gives no Fajr or Isha: the line has empty fields.
    store().setFloat("latitude", 80.0f);
    store().setFloat("longitude", 16.0f);
    store().setInteger("timeZone", 1);
    ASSERT_TRUE(ve::Clock::setTimeZone("Etc/GMT-1"));  // the computer on the place's clock
    start("2026-06-21T21:00:00");
    auto times = line();
    ASSERT_EQ(times.size(), 6u);
    ASSERT_TRUE(times[1].empty() && times[5].empty()) << FunctionDaily::getPrayersTime(0);
    EXPECT_EQ(textOf("subuhClockText"), "--:--");
    EXPECT_EQ(textOf("isyaClockText"), "--:--");
    EXPECT_EQ(textOf("zuhurClockText"), times[2]);
    EXPECT_EQ(store().getString("fajr_time", "none"), "") << "the host is told there is no time";
    EXPECT_EQ(home()->nextPrayer, 2) << "after Maghrib, with no Isha or Fajr, the next is tomorrow's Dhuhr";
}

TEST_F(Schedule, TheCountdownStopsWhenTheScreenLeavesTheStage) {
    start("2026-03-05T10:00:00");
    MainScene* h = home();
    ve::RefPtr<MainScene> keep(h);
    EXPECT_TRUE(h->isScheduled(&MainScene::updateCounterPrayer));
    ve::Director::instance().replaceScene(ve::Scene::create());
    frames(2);
    EXPECT_FALSE(h->isScheduled(&MainScene::updateCounterPrayer));
}
