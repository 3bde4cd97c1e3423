// Moving between the panels of the home screen: the back key in every menu mode, the
// swipes, the exit dialog and the exit procedure, and the Qibla compass.
#include "engine/services/config.h"
#include "home/home_fixture.h"

#include <cmath>

#include "core/Function.h"
#include "prayer/FunctionDaily.h"

using namespace home_test;

namespace {

class Navigation : public HomeTest {
protected:
    // Reaches a menu mode from the schedule the way a user does.
    void reach(int mode) {
        settle();
        switch (mode) {
            case 0: break;
            case 1: openSettings(); break;
            case 2: tap("kompasButton"); break;
            case 3: tap("settingButton"), settle(), tap("lokasiButton"), settle(), tap("buttonAuto"); return;
            case 4: openSettings(), tap("lokasiButton"); break;
            case 5: openSettings(), tap("lokasiButton"), settle(), tap("buttonManual"); break;
            case 6: openSettings(), tap("notifShalatButton"); break;
            case 7: back(); break;
        }
        settle();
        ASSERT_EQ(home()->menuMode, mode);
    }
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        for (const std::string& m : host().messages()) {
            auto at = m.find("\"action\":\"");
            if (at != std::string::npos) out.push_back(m.substr(at + 10, m.find('"', at + 10) - at - 10));
        }
        return out;
    }
};

}  // namespace

TEST_F(Navigation, TheBackKeyInEveryMenuMode) {
    struct Case { int mode; int after; const char* shownPanel; };
    const std::vector<Case> cases = {
        {0, 7, "jadwalPanel"},         // the exit dialog opens
        {1, 0, "jadwalPanel"},         // the settings are stored, the schedule comes back
        {2, 0, "jadwalPanel"},
        {3, 3, "jadwalPanel"},         // ignored while the automatic look-up runs
        {4, 1, "SettingPanel"},
        {5, 4, "LokasiPanel"},
        {6, 1, "SettingPanel"},
        {7, 0, "jadwalPanel"},         // the exit dialog closes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("menu mode " + std::to_string(c.mode));
        start("2026-03-05T10:00:00");
        reach(c.mode);
        back();
        settle();
        EXPECT_EQ(home()->menuMode, c.after);
        EXPECT_TRUE(shown(c.shownPanel));
    }
}

TEST_F(Navigation, BackOnTheManualPanelLeavesTheAutomaticMode) {
    start("2026-03-05T10:00:00");
    ASSERT_TRUE(settings()->autoMode);
    reach(5);
    back();
    settle();
    EXPECT_FALSE(settings()->autoMode);
    EXPECT_EQ(textOf("lokasiButton"), "Jakarta") << "the location button names the place again";
    back();
    settle();
    back();
    settle();
    EXPECT_FALSE(store().getBool("isAutoMode", true));
}

TEST_F(Navigation, SwipesBetweenTheScheduleAndTheCompass) {
    start("2026-03-05T10:00:00");
    settle();
    swipe({500, 300}, {300, 300});
    settle();
    EXPECT_EQ(home()->menuMode, 2) << "a leftward swipe opens the compass";
    EXPECT_FALSE(home()->isScheduled(&MainScene::updateCounterPrayer)) << "the countdown rests meanwhile";
    swipe({300, 300}, {330, 300});
    settle();
    EXPECT_EQ(home()->menuMode, 2) << "30 points is not a swipe";
    swipe({300, 300}, {400, 300});
    settle();
    EXPECT_EQ(home()->menuMode, 0);
    EXPECT_TRUE(home()->isScheduled(&MainScene::updateCounterPrayer));
    openSettings();
    swipe({500, 246}, {300, 246});  // between two rows of the panel
    settle();
    EXPECT_EQ(home()->menuMode, 1) << "no compass from the settings";
}

TEST_F(Navigation, TheExitDialogAsksAndBackClosesItWithoutLeaving) {
    start("2026-03-05T10:00:00");
    reach(7);
    host().clear();
    Dialog* d = DialogUtils::getInstance()->dialog;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dialogId, MainScene::kExitDialog);
    EXPECT_EQ(d->titleLabel->getString(), "Keluar");
    // Without a project page there is no rate button, and the message does not mention it.
    EXPECT_EQ(d->messageLabel->getString(), GlobalVariables::getString("exit_message_norate"));
    EXPECT_EQ(d->titleLabel->getFontName(), GlobalVariables::getInstance()->fontName);
    EXPECT_EQ(d->messageLabel->getFontName(), GlobalVariables::getInstance()->fontName);
    ASSERT_NE(d->dim, nullptr);
    EXPECT_EQ(d->dim->getContentSize(), ve::Size(614, 1024));
    EXPECT_TRUE(d->yesButton->isVisible());
    EXPECT_TRUE(d->noButton->isVisible());
    EXPECT_FALSE(d->cancelButton->isVisible());
    EXPECT_FALSE(d->rateButton->isVisible());
    back();
    settle();
    EXPECT_EQ(DialogUtils::getInstance()->dialog, nullptr);
    EXPECT_TRUE(host().callsOf("callAlarmService").empty());
    EXPECT_EQ(actions(), std::vector<std::string>{}) << "nothing sent: no exit, no rating";
    back();
    settle();
    EXPECT_EQ(home()->menuMode, 7) << "a second back asks again";
}

TEST_F(Navigation, TheLayoutTakesNoTouchWhileADialogIsOpen) {
    start("2026-03-05T10:00:00");
    reach(7);
    tap("settingButton");
    settle();
    EXPECT_NE(home()->menuMode, 1) << "the settings button under the dialog does not react";
}

TEST_F(Navigation, RateOpensTheProjectPageAndStays) {
    ve::Config::instance().set("link.project_page", "https://velmira.example/project");
    start("2026-03-05T10:00:00");
    reach(7);
    host().clear();
    Dialog* d = DialogUtils::getInstance()->dialog;
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->rateButton->isVisible());
    EXPECT_EQ(d->messageLabel->getString(), GlobalVariables::getString("exit_message"));
    settle();
    tapSprite(d->rateButton);
    settle();
    ve::Config::instance().set("link.project_page", "");
    EXPECT_EQ(actions(), (std::vector<std::string>{"open_url"}));
    EXPECT_TRUE(host().callsOf("callAlarmService").empty());
    EXPECT_EQ(home()->menuMode, 0);
}

TEST_F(Navigation, ExitStoresBothDaysCallsTheAlarmServiceAndCloses) {
    start("2026-03-05T23:59:00");
    std::string today = FunctionDaily::getPrayersTime(0);
    std::string tomorrow = FunctionDaily::getPrayersTime(86400);
    ASSERT_NE(today, tomorrow);
    reach(7);
    host().clear();
    Dialog* d = DialogUtils::getInstance()->dialog;
    ASSERT_NE(d, nullptr);
    tapSprite(d->yesButton);
    settle();
    // What the host relies on is on disk when it is called.
    auto alarm = host().callsOf("callAlarmService");
    ASSERT_EQ(alarm.size(), 1u);
    EXPECT_EQ(alarm[0]->className, GlobalVariables::getClassName());
    EXPECT_EQ(alarm[0]->signature, "()I");
    EXPECT_EQ(actions(), (std::vector<std::string>{"close_activity"}));
    ve::UserDefault onDisk(ve::UserDefault::instance().path());
    EXPECT_EQ(onDisk.getString("todayPrayersTime"), today);
    EXPECT_EQ(onDisk.getString("tomorrowPrayersTime"), tomorrow);
    EXPECT_EQ(onDisk.getString("fajr_time"), Function::splitString(today, '|')[1]);
    // The alarm service is called before the activity is closed.
    std::vector<std::string> order;
    for (const auto& call : host().calls())
        if (call.method == "callAlarmService" || call.method == "callNativeFunction") order.push_back(call.method);
    EXPECT_EQ(order, (std::vector<std::string>{"callAlarmService", "callNativeFunction"}));
}

TEST_F(Navigation, TheCompassTurnsItsNeedleToTheKaabaAndItsDialWithTheHeading) {
    store().setFloat("latitude", -6.2f);
    store().setFloat("longitude", 106.8f);
    start("2026-03-05T10:00:00");
    settle();
    tap("kompasButton");
    ASSERT_EQ(sensorSwitches.size(), 1u);
    EXPECT_TRUE(sensorSwitches[0].on);
    EXPECT_EQ(sensorSwitches[0].sensor, 1);
    EXPECT_EQ(textOf("jadwalTitle"), "Jadwal") << "the titles change while the panel slides";
    // Readings while the panel slides in are ignored.
    ve::Director::instance().queueAccelerometer(90, 0, 0, 0);
    frames(1);
    EXPECT_TRUE(home()->compass.window.empty());
    frames(19);  // the slide ends: the needle starts turning at 800 degrees a second
    ve::ui::Widget* needle = widget("kompas_jarum");
    EXPECT_NEAR(home()->qiblaDirection, 295.16f, 0.01f);
    EXPECT_EQ(textOf("degreeInfoLabel"), "295.16");
    seconds(0.2);
    EXPECT_GT(needle->getRotation(), 100);
    EXPECT_LT(needle->getRotation(), 295);
    seconds(0.2);
    EXPECT_NEAR(needle->getRotation(), 295.16f, 0.01f) << "about 0.37 s for 295 degrees";
    settle();
    EXPECT_EQ(textOf("jadwalTitle"), "Arah");
    EXPECT_EQ(textOf("jadwalTitle2"), "Kiblat");

    // The host sends the azimuth as the raw x value; 359 and 1 average to north, not south.
    for (int i = 0; i < 10; ++i) {
        ve::Director::instance().queueAccelerometer(i % 2 ? 1.0 : 359.0, 0, 0, 0);
        frames(1);
    }
    ve::ui::Widget* dial = widget("kompas_arah");
    EXPECT_NEAR(dial->getRotation(), 0, 0.01);
    EXPECT_NEAR(home()->heading, 0, 0.01);
    // Ten readings later the first ten no longer count.
    for (int i = 0; i < 10; ++i) {
        ve::Director::instance().queueAccelerometer(45.0, 0, 0, 0);
        frames(1);
    }
    EXPECT_NEAR(dial->getRotation(), 45, 0.01);
    EXPECT_NEAR(needle->getRotation(), 295.16f, 0.01f) << "the needle is turned only by the direction";

    tap("SalatImageButton");
    settle();
    EXPECT_EQ(home()->menuMode, 0);
    ASSERT_EQ(sensorSwitches.size(), 2u);
    EXPECT_FALSE(sensorSwitches[1].on);
    EXPECT_EQ(sensorSwitches[1].sensor, 1);
    EXPECT_TRUE(home()->isScheduled(&MainScene::updateCounterPrayer));
}

TEST_F(Navigation, TheQiblaDirectionOfTheSavedPlace) {
    struct Case { float lat, lon; const char* shown; };
    for (const Case& c : std::vector<Case>{{30.0f, 31.2f, "135.87"}, {21.4225f, 39.8262f, "%"}}) {
        store().setFloat("latitude", c.lat);
        store().setFloat("longitude", c.lon);
        start("2026-03-05T10:00:00");
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.2f", Function::qibla(c.lat, c.lon));
        EXPECT_EQ(textOf("degreeInfoLabel"), std::string(c.shown) == "%" ? expected : c.shown);
    }
}

// Where the desktop has no compass the panel gives the Qibla by the sun: today's
// moments of the shadow along the Qibla, the coming Kaaba passages, and how to use them.
TEST_F(Navigation, TheQiblaPanelGivesTheShadowTimesAndTheKaabaPassages) {
    store().setFloat("latitude", -6.175f);
    store().setFloat("longitude", 106.827f);
    store().setString("timeZoneId", "Asia/Jakarta");
    start("2026-03-05T10:00:00");
    settle();
    tap("kompasButton");
    settle();
    const std::string sun = textOf("qiblaSunLabel");
    EXPECT_NE(sun.find("Bayangan membelakangi kiblat: 12:0"), std::string::npos) << sun;
    EXPECT_NE(sun.find("Bayangan menghadap kiblat: tidak hari ini"), std::string::npos) << sun;
    EXPECT_NE(sun.find("27/28 Mei 16:18 · 15/16 Juli 16:27"), std::string::npos) << sun;
    EXPECT_NE(textOf("qiblaShadowHint").find("tongkat"), std::string::npos);
}
