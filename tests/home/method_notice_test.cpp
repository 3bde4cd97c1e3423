// A store of an earlier version holding the old default (Egyptian) without saying whether
// it was chosen keeps its times, and the home screen says once that the place's authority
// computes otherwise, with a one-tap switch and a way to keep Egyptian.
#include "core/Dialog.h"
#include "core/DialogUtils.h"
#include "home/home_fixture.h"
#include "prayer/CalculationMethods.h"
#include "prayer/FunctionDaily.h"

using namespace home_test;

namespace {

class MethodNotice : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        store().setInteger("calculationMethod", PrayerTimes::Egyptian);  // an earlier version's store
        store().setString("country_id", "ID");
        store().setBool("isAutoMode", false);
    }
    Dialog* notice() {
        Dialog* d = DialogUtils::getInstance()->dialog;
        return d && d->dialogId == MainScene::kMethodNoticeDialog ? d : nullptr;
    }
};

TEST_F(MethodNotice, SaysOnceWhatTheAuthorityGivesAndYesSwitchesToIt) {
    start("2026-02-19T10:00:00");  // 1 Ramadan 1447
    const std::string before = FunctionDaily::getPrayersTime(0);
    settle();
    Dialog* d = notice();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->titleLabel->getString(), "Waktu salat untuk tempat Anda");
    const std::string message = d->messageLabel->getString();
    EXPECT_NE(message.find("Kementerian Agama RI"), std::string::npos) << message;
    EXPECT_NE(message.find("Maghrib hari ini pukul 18:18"), std::string::npos) << message;
    EXPECT_NE(message.find("menampilkan 18:15 dengan metode Mesir"), std::string::npos) << message << " (the method named in the interface's language)";
    EXPECT_EQ(before.substr(24, 5), "18:15") << "its times did not change before the answer";
    tapSprite(d->yesButton);
    settle();
    EXPECT_EQ(store().getInteger("calculationMethodSource", -1), GlobalVariables::MethodFollowsPlace);
    EXPECT_EQ(store().getInteger("calculationMethod", -1), PrayerTimes::Kemenag);
    EXPECT_EQ(textOf("maghribClockText"), "18:18");
    EXPECT_EQ(textOf("kalkulasiButton"), "Kemenag RI");
    // Never again.
    start("2026-02-20T10:00:00");
    settle();
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(MethodNotice, NoKeepsEgyptianAsAChoiceAndEscapeLeavesItAsItWas) {
    start("2026-02-19T10:00:00");
    settle();
    ASSERT_NE(notice(), nullptr);
    tapSprite(notice()->noButton);
    settle();
    EXPECT_EQ(store().getInteger("calculationMethodSource", -1), GlobalVariables::MethodChosen);
    EXPECT_EQ(store().getInteger("calculationMethod", -1), PrayerTimes::Egyptian);
    EXPECT_EQ(textOf("maghribClockText"), "18:15");

    store().setBool("methodNoticeShown", false);
    store().setInteger("calculationMethodSource", GlobalVariables::MethodKeptFromEarlierVersion);
    start("2026-02-19T10:00:00");
    settle();
    ASSERT_NE(notice(), nullptr);
    back();
    settle();
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(store().getInteger("calculationMethodSource", -1), GlobalVariables::MethodKeptFromEarlierVersion);
    EXPECT_TRUE(store().getBool("methodNoticeShown", false)) << "shown once";
}

// No notice where there is nothing to say: a store that chose its method, a first
// start (the method follows the place), a place whose authority is Egyptian.
TEST_F(MethodNotice, NoneWhereTheTimesDoNotDiffer) {
    store().setInteger("calculationMethodSource", GlobalVariables::MethodChosen);
    start("2026-02-19T10:00:00");
    settle();
    EXPECT_EQ(notice(), nullptr);

    store().removeKey("calculationMethodSource");
    store().setString("country_id", "EG");
    start("2026-02-19T10:00:00");
    settle();
    EXPECT_EQ(notice(), nullptr);
}

}  // namespace
