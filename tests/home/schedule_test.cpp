// The schedule of the home screen: the five times, the countdown and its highlight,
// the Hijri date and the next holiday, across Isha and midnight.
#include "home/home_fixture.h"

#include <filesystem>
#include <fstream>
#include <regex>

#include "core/i18n.h"
#include "engine/platform/scene_dump.h"
#include "engine/ui/button.h"

#include "calendar/HijriCalendar.h"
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
    auto daysShown = [&] { const std::string t = textOf("countdownText"); return t.empty() ? 0 : std::stoi(t); };  // "" is today
    const int days0 = daysShown();
    const std::string date0 = textOf("tanggalLabel");
    // Jakarta's calendar: MABIMS.
    const velmira::HijriCalendar calendar(velmira::HijriCalendarKind::Mabims, {"ID", -6.1754, 106.8272});
    IslamicDate today = calendar.dateOf(IslamicDate::todayAbsDay());
    EXPECT_EQ(date0, std::to_string(today.day) + " " + GlobalVariables::getString("month" + std::to_string(today.month)) +
                         "\n" + std::to_string(today.year) + " H");
    EXPECT_EQ(textOf("hariLabel"), "Kamis");
    EXPECT_NE(textOf("countdownLabelText").find("\n" + GlobalVariables::getString("counterto") + " "), std::string::npos)
        << "15 Ramadan, then the next holiday";

    store().setInteger("hijriCorrection", 1);
    start("2026-03-05T10:00:00");
    IslamicDate tomorrow = calendar.dateOf(IslamicDate::todayAbsDay() + 1);
    EXPECT_EQ(textOf("tanggalLabel"), std::to_string(tomorrow.day) + " " +
                                          GlobalVariables::getString("month" + std::to_string(tomorrow.month)) + "\n" +
                                          std::to_string(tomorrow.year) + " H");
    EXPECT_EQ(textOf("hariLabel"), "Kamis") << "the weekday is the device's today";
    if (days0 > 0) {
        EXPECT_EQ(daysShown(), days0 - 1);
    }
}

TEST_F(Schedule, DaysToTheNextHolidayCountFromTheShownDate) {
    // In Jakarta's calendar (MABIMS) 1 Ramadan 1447 is 19 February 2026 and 1 Shawwal
    // 21 March; the holiday of the day itself says "Hari ini" without a number, Nuzul
    // al-Quran (17 Ramadan) follows. Chosen in the settings, the tabular calendar began
    // Ramadan a day earlier.
    // In Ramadan the caption first says which day of it this is; on 1 Ramadan, the
    // holiday Ramadan itself, that line alone.
    struct Case {
        const char* calendar; const char* when; const char* number; const char* unit; const char* holiday;
        const char* ramadanLine;
    };
    for (const Case& c : std::vector<Case>{{"", "2026-02-18T08:00:00", "1", "hari", "ramadhan", ""},
                                           {"", "2026-02-19T08:00:00", "", "", "", "Ramadan hari ke-1"},
                                           {"", "2026-02-20T08:00:00", "15", "hari", "nuzulquran", "Ramadan hari ke-2\n"},
                                           {"", "2026-03-07T08:00:00", "", "Hari ini", "nuzulquran", "Ramadan hari ke-17\n"},
                                           {"", "2026-03-08T08:00:00", "13", "hari", "eidfitr", "Ramadan hari ke-18\n"},
                                           {"tabular", "2026-02-18T08:00:00", "", "", "", "Ramadan hari ke-1"}}) {
        store().setString("hijriCalendar", c.calendar);
        start(c.when);
        EXPECT_EQ(textOf("countdownText"), c.number) << c.when << " " << c.calendar;
        const std::string holiday = *c.holiday ? (*c.number ? "Menuju " : "") + GlobalVariables::getString(c.holiday) : "";
        EXPECT_EQ(textOf("countdownLabelText"), c.ramadanLine + holiday) << c.when;
        EXPECT_EQ(textOf("dayLabel"), c.unit) << c.when;
    }
}

TEST_F(Schedule, CountsReadNaturallyInEnglish) {
    i18n::getInstance()->reset();
    i18n::getInstance()->setLanguage("en");
    i18n::getInstance()->loadProperty("string");
    struct Case { int n; const char* unit; const char* says; };
    for (const Case& c : {Case{1, "day", "1 day"}, Case{2, "day", "2 days"}, Case{-1, "day", "-1 day"},
                          Case{0, "day", "0 days"}, Case{1, "minutes", "1 minute"}, Case{5, "minutes", "5 minutes"}})
        EXPECT_EQ(MainScene::countOf(c.n, c.unit), c.says);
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

namespace {

// The longest place name of a family of place tables (`fields` after the name on a line).
std::string longestPlaceName(const std::string& folder, int fields) {
    std::string best;
    for (const auto& file : std::filesystem::directory_iterator(std::string(VELMIRA_GENERATED_RESOURCES) + "/" + folder)) {
        std::ifstream in(file.path());
        for (std::string line; std::getline(in, line);) {
            size_t end = line.size();
            for (int k = 0; k < fields && end != std::string::npos; ++k) end = line.rfind(',', end - 1);
            if (end != std::string::npos && end > best.size()) best = line.substr(0, end);
        }
    }
    return best;
}

// The world box of the node named `name` in a scene dump (x, y, width, height).
ve::Rect boxInDump(const std::string& dump, const std::string& name) {
    const std::regex line("\"name\": \"" + name + "\".*\"world\": \\[([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+), ([-0-9.e]+)\\]");
    std::smatch m;
    if (!std::regex_search(dump, m, line)) return {};
    return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stof(m[4])};
}

}  // namespace

TEST_F(Schedule, TheLongestPlaceNamesFitTheirBoxes) {
    const std::vector<std::string> names = {"Kabupaten Administrasi Kepulauan Seribu", longestPlaceName("indonesia", 3),
                                            longestPlaceName("malaysia", 3), longestPlaceName("brunei", 3),
                                            longestPlaceName("cities", 5)};
    ASSERT_GE(names.back().size(), 60u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        store().setBool("isAutoMode", false);
        store().setString("location_name", name);
        start("2026-03-05T10:00:00");
        settle();
        const std::string dump = ve::dumpSceneJson(ve::Director::instance().getRunningScene());
        const ve::Rect label = boxInDump(dump, "labelLocation"), pin = boxInDump(dump, "pinIcon");
        const ve::Rect card = boxInDump(dump, "tanggalPanel");
        ASSERT_GT(label.size.width, 0);
        EXPECT_GE(pin.minX(), 0);
        EXPECT_LE(pin.maxX(), label.minX());            // the marker left of the text, not under it
        EXPECT_LE(label.maxX(), 614);
        EXPECT_GE(label.minY(), card.maxY() - 2);       // above the date card
        auto* text = dynamic_cast<ve::ui::Text*>(home()->findByName("labelLocation"));
        ASSERT_NE(text, nullptr);
        EXPECT_GE(text->getFontSize(), 16);
        EXPECT_LE(text->label()->lineCount(), 2u);
        openSettings();
        auto* button = dynamic_cast<ve::ui::Button*>(home()->findByName("lokasiButton"));
        ASSERT_NE(button, nullptr);
        ve::Node* chevron = button->getChildByName("lokasiButtonChevron");
        ASSERT_NE(chevron, nullptr);
        // Wrapped where it is clear of the chevron, the title takes at most two lines in the button.
        const float room = 2 * (chevron->getPositionX() - chevron->getContentSize().width / 2 - 6);
        ve::RefPtr<ve::Label> probe(ve::Label::create(button->getTitleText(), button->getTitleFontName(),
                                                      button->getTitleFontSize(), ve::Size(room, 0)));
        EXPECT_LE(probe->lineCount(), 2u);
        EXPECT_LE(probe->getContentSize().height, button->getContentSize().height);
        EXPECT_GE(button->getTitleFontSize(), 16);
    }
}

TEST_F(Schedule, TheCountdownBadgeStaysInsideTheScreenForEveryPrayer) {
    struct Case { const char* when; int next; };
    for (const Case& c : {Case{"2026-03-05T03:00:00", 1}, Case{"2026-03-05T10:00:00", 2}, Case{"2026-03-05T13:00:00", 3},
                          Case{"2026-03-05T17:00:00", 4}, Case{"2026-03-05T18:40:00", 5}}) {
        SCOPED_TRACE(c.when);
        start(c.when);
        settle();
        ASSERT_EQ(home()->nextPrayer, c.next);
        const std::string dump = ve::dumpSceneJson(ve::Director::instance().getRunningScene());
        const ve::Rect badge = boxInDump(dump, "counterBack");
        ASSERT_GT(badge.size.width, 0);
        EXPECT_GE(badge.minX(), 0);
        EXPECT_LE(badge.maxX(), 614);
    }
}

TEST_F(Schedule, TheGregorianDateAndImsakAndSunriseAreShown) {
    start("2026-05-05T10:00:00");  // outside Ramadan
    settle();
    auto* date = dynamic_cast<ve::Label*>(home()->findByName("gregorianLabel"));
    auto* times = dynamic_cast<ve::Label*>(home()->findByName("dayTimesLabel"));
    ASSERT_NE(date, nullptr);
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(date->getString(), "5 Mei 2026");
    const std::string imsak = Function::splitString(FunctionDaily::getPrayersTime(0), '|')[0];
    std::string sunrise;
    PrayerTimes::append_time24(sunrise, FunctionDaily::settingsDay(0).hours[PrayerTimes::Sunrise]);
    EXPECT_EQ(times->getString(), "Imsak " + imsak + "     Terbit " + sunrise);
    EXPECT_LT(imsak, sunrise);
    // Both inside the screen: the date within the card's left part, the line under the pictures.
    const std::string dump = ve::dumpSceneJson(ve::Director::instance().getRunningScene());
    const ve::Rect d = boxInDump(dump, "gregorianLabel"), t = boxInDump(dump, "dayTimesLabel");
    const ve::Rect weekday = boxInDump(dump, "hariLabel"), fajr = boxInDump(dump, "subuhImage");
    EXPECT_GE(d.minX(), weekday.maxX());
    EXPECT_LE(d.maxX(), 330);
    EXPECT_LE(t.maxY(), fajr.minY());
    EXPECT_GE(t.minX(), 0);
    EXPECT_LE(t.maxX(), 614);
}

// In Ramadan (1448 begins on 8 February 2027 in Jakarta's calendar) the line under the
// pictures counts: from Isha until imsak to imsak (sahur), by day to Maghrib (iftar);
// between Maghrib and Isha, and outside Ramadan, it shows imsak and sunrise. The next
// prayer keeps its picture and badge.
TEST_F(Schedule, InRamadanTheLineCountsToImsakAtNightAndToIftarByDay) {
    const struct { const char* when; const char* starts; int next; } kCases[] = {
        {"2027-02-12T21:30:00", "Sahur: imsak 04:30 · 07:00:00 lagi", 1},
        {"2027-02-13T03:00:00", "Sahur: imsak 04:30 · 01:30:00 lagi", 1},
        {"2027-02-12T13:30:00", "Berbuka 18:20 · 04:50:00 lagi", 3},
        {"2027-02-12T19:00:00", "Imsak 04:30     Terbit", 5},
        {"2027-01-12T21:30:00", "Imsak ", 1},
    };
    for (const auto& c : kCases) {
        start(c.when);
        auto* times = dynamic_cast<ve::Label*>(home()->findByName("dayTimesLabel"));
        ASSERT_NE(times, nullptr);
        EXPECT_EQ(times->getString().rfind(c.starts, 0), 0u) << c.when << ": " << times->getString();
        EXPECT_NE(times->getString().find("     Terbit "), std::string::npos) << c.when;
        EXPECT_EQ(home()->nextPrayer, c.next) << c.when;
        EXPECT_TRUE(widget("counterText")->isVisible()) << c.when;
    }
    // The count reaches imsak: the line turns to iftar.
    start("2027-02-13T04:29:58");
    frames(240);
    auto* times = dynamic_cast<ve::Label*>(home()->findByName("dayTimesLabel"));
    EXPECT_EQ(times->getString().rfind("Berbuka 18:19 · 13:4", 0), 0u) << times->getString();
}
