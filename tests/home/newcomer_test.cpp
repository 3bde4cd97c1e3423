// A newcomer's first start with the desktop host and the embedded look-ups: a machine
// that cannot tell where it is, and one whose time zone gives a coarse position; then
// leaving through the exit dialog, which hands the times to the alarm helper.
#include "home/home_fixture.h"

#include <fstream>
#include <sstream>

#include "core/Function.h"
#include "core/Toast.h"
#include "host/desktop_host.h"
#include "prayer/FunctionDaily.h"
#include "support/pump.h"

using namespace home_test;

namespace {

class Newcomer : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        store().removeKey("firstRun");
        ve::Config::instance().set("location.system_service", "false");
        ve::Config::instance().set("location.position", "");
        desktop_ = std::make_unique<host::DesktopHost>();
        desktop_->install();
        desktop_->setCloseHandler([this] { closed = true; });
    }
    void TearDown() override {
        desktop_.reset();
        ve::Config::instance().clear("location.system_service");
        ve::Config::instance().clear("location.position");
        HomeTest::TearDown();
    }
    std::string fajrNow() { return Function::splitString(FunctionDaily::getPrayersTime(0), '|')[1]; }

    bool closed = false;

private:
    std::unique_ptr<host::DesktopHost> desktop_;
};

}  // namespace

TEST_F(Newcomer, AMachineThatCannotTellWhereItIsOpensTheManualChoice) {
    ASSERT_TRUE(ve::Clock::setTimeZone("UTC"));  // a zone with no place of its own
    start("2026-03-05T03:00:00");
    MainScene* h = home();
    EXPECT_TRUE(h->busy);
    waitFor([&] { return !h->busy; });
    ASSERT_EQ(toasts(), std::vector<std::string>{GlobalVariables::getString("auto_fail")});
    settle();
    EXPECT_EQ(h->menuMode, 5);
    EXPECT_EQ(textOf("countryButton"), "Indonesia") << "the saved choice, preselected";
    EXPECT_EQ(textOf("provinceButton"), "DKI Jakarta");

    tap("cityButton");
    settle();
    ASSERT_NE(listDialog(), nullptr);
    EXPECT_EQ(listDialog()->selectedIndex, 1);
    choose(0);
    EXPECT_EQ(textOf("subuhClockText"), fajrNow()) << "the chosen city's times at once";
    EXPECT_NE(textOf("subuhClockText"), "--:--");
    back();
    settle();
    back();
    settle();
    back();
    settle();
    EXPECT_EQ(h->menuMode, 0);
    EXPECT_TRUE(shown("jadwalPanel"));
    EXPECT_EQ(store().getString("location_name"), settings()->locationName);
    EXPECT_FALSE(store().getBool("firstRun", true));
}

TEST_F(Newcomer, ACoarseFixFromTheTimeZoneGivesThatPlacesSchedule) {
    ASSERT_TRUE(ve::Clock::setTimeZone("Asia/Makassar"));
    start("2026-03-05T10:00:00");
    MainScene* h = home();
    waitFor([&] {
        return h->locationStep == MainScene::kFinished && ve::HttpClient::getInstance().pendingCount() == 0;
    });
    settle();
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(h->menuMode, 0);
    EXPECT_EQ(settings()->timeZone, 8);
    EXPECT_EQ(textOf("labelLocation"), settings()->locationName);
    EXPECT_NE(settings()->locationName, "Jakarta") << "the place of the machine's zone";
    EXPECT_NEAR(settings()->latitude, -5.12, 0.1);
    EXPECT_NEAR(settings()->longitude, 119.4, 0.1);
    EXPECT_EQ(textOf("subuhClockText"), fajrNow());

    // Leaving: the exit dialog's yes hands everything to the alarm helper and closes.
    back();
    settle();
    ASSERT_EQ(h->menuMode, 7);
    Dialog* d = DialogUtils::getInstance()->dialog;
    ASSERT_NE(d, nullptr);
    tapSprite(d->yesButton);
    settle();
    EXPECT_TRUE(closed);
    std::ifstream file(host::DesktopHost::alarmRequestPath());
    std::stringstream request;
    request << file.rdbuf();
    EXPECT_NE(request.str().find(FunctionDaily::getPrayersTime(0)), std::string::npos) << request.str();
    EXPECT_NE(request.str().find(FunctionDaily::getPrayersTime(86400)), std::string::npos) << request.str();
    EXPECT_NE(request.str().find(settings()->locationName), std::string::npos) << request.str();
}
