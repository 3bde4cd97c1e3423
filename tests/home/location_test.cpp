// The automatic location of the home screen against a loopback server and against the
// embedded providers: the host's fix, the polling, the two look-ups and every failure.
#include "home/home_fixture.h"

#include "core/Function.h"
#include "core/Toast.h"
#include "engine/services/http_client.h"
#include "prayer/FunctionDaily.h"
#include "support/loopback_server.h"
#include "support/pump.h"

using namespace home_test;
using testing_support::Route;

namespace {

const char* kJakartaZone = "<TimeZoneResponse><status>OK</status><raw_offset>25200.0000000</raw_offset>"
                           "<time_zone_id>Asia/Jakarta</time_zone_id></TimeZoneResponse>";
const char* kBandungName = R"({"results":[{"address_components":[
    {"long_name":"Bandung","short_name":"Bandung","types":["locality","political"]},
    {"long_name":"Kota Bandung","short_name":"Kota Bandung","types":["administrative_area_level_2","political"]},
    {"long_name":"Jawa Barat","short_name":"Jawa Barat","types":["administrative_area_level_1","political"]}]}],
    "status":"OK"})";

class Location : public HomeTest {
protected:
    // The host answers the position request after `delay` seconds with a fix, or -1.
    void hostFinds(int latitudeE6, int longitudeE6, double delay = 0.3) {
        host().answerWith("updateLocationJNI", [this, latitudeE6, longitudeE6, delay](const host::RecordingHost::Call&) {
            host().after(delay, [latitudeE6, longitudeE6] {
                host::RecordingHost::saveInteger("latitude_int", latitudeE6);
                host::RecordingHost::saveInteger("longitude_int", longitudeE6);
                host::RecordingHost::saveInteger("retrievelocationstatus", 1);
            });
            return ve::HostValue(std::string());
        });
    }
    void hostFails(double delay = 0.3) {
        host().answerWith("updateLocationJNI", [this, delay](const host::RecordingHost::Call&) {
            host().after(delay, [] { host::RecordingHost::saveInteger("retrievelocationstatus", -1); });
            return ve::HostValue(std::string());
        });
    }
    void useServer(testing_support::LoopbackServer& server) {
        ve::Config::instance().set("service.timezone", server.url(""));
        ve::Config::instance().set("service.geocode", server.url(""));
    }
    // From the location panel of the settings, as a returning user does.
    void startLookupFromSettings() {
        start("2026-03-05T10:00:00");
        openSettings();
        tap("lokasiButton");
        settle();
        tap("buttonAuto");
    }
};

}  // namespace

TEST_F(Location, TheFixThenTheTimeZoneThenThePlaceName) {
    testing_support::LoopbackServer server;
    server.route("/maps/api/timezone/xml", Route(200, kJakartaZone));
    server.route("/maps/api/geocode/json", Route(200, kBandungName));
    useServer(server);
    hostFinds(-6175030, 106826908);
    startLookupFromSettings();
    MainScene* h = home();
    EXPECT_TRUE(h->busy);
    EXPECT_EQ(h->menuMode, 3);
    EXPECT_TRUE(h->waitLayer->isVisible());
    EXPECT_EQ(store().getInteger("retrievelocationstatus", 9), 0);
    ASSERT_EQ(host().callsOf("updateLocationJNI").size(), 1u);
    EXPECT_EQ(host().callsOf("updateLocationJNI")[0]->className, GlobalVariables::getClassName());

    // The host answers after 0.3 s; the screen first looks at 1.5 s.
    seconds(1.4);
    EXPECT_EQ(store().getInteger("retrievelocationstatus", 9), 1);
    EXPECT_EQ(h->locationStep, MainScene::kWaitingForDevice);
    back();
    EXPECT_EQ(h->menuMode, 3) << "the back key waits too";
    seconds(0.2);
    EXPECT_EQ(h->locationStep, MainScene::kWaitingForTimeZone);
    EXPECT_FLOAT_EQ(h->pendingLatitude, -6.17503f);
    EXPECT_FLOAT_EQ(h->pendingLongitude, 106.826908f);

    waitFor([&] { return h->menuMode == 1 && ve::HttpClient::getInstance().pendingCount() == 0; });
    settle();
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The time stamp is the moment of the request, so that the answer's offsets are today's.
    const std::string prefix = "/maps/api/timezone/xml?location=-6.17503,106.827&timestamp=";
    ASSERT_EQ(requests[0].rfind(prefix, 0), 0u) << requests[0];
    EXPECT_LE(std::llabs(std::atoll(requests[0].c_str() + prefix.size()) - ve::Clock::instance().nowSeconds()), 60)
        << requests[0];
    EXPECT_NE(requests[0].find("&sensor=false"), std::string::npos);
    EXPECT_EQ(requests[1], "/maps/api/geocode/json?latlng=-6.17503,106.827&sensor=false");
    EXPECT_EQ(settings()->locationName, "Kota Bandung") << "the component listed later wins";
    EXPECT_EQ(textOf("labelLocation"), "Kota Bandung");
    EXPECT_EQ(textOf("lokasiButton"), "Kota Bandung");
    EXPECT_EQ(store().getInteger("timeZone", 0), 7);
    EXPECT_FLOAT_EQ(store().getFloat("latitude"), -6.17503f);
    EXPECT_EQ(store().getString("location_name"), "Kota Bandung");
    EXPECT_TRUE(store().getBool("isAutoMode", false));
    EXPECT_EQ(store().getInteger("isnew", 9), 0);
    EXPECT_FALSE(h->busy);
    EXPECT_EQ(h->locationStep, MainScene::kFinished);
    EXPECT_TRUE(toasts().empty());
    EXPECT_FALSE(h->waitLayer->isVisible());
}

TEST_F(Location, FailuresEndWithTheirToastAndTheirPanel) {
    struct Case {
        const char* name;
        Route timeZone;
        Route placeName;
        const char* toast;      // string key
        int mode;               // where the screen ends
        int storedZone;         // "timeZone" afterwards (was 8)
        const char* place;      // the place name afterwards
    };
    const std::vector<Case> cases = {
        {"time zone status 500", Route(500, kJakartaZone), Route(200, kBandungName), "make_sure", 5, 8, "Jakarta"},
        {"time zone without raw_offset", Route(200, "<TimeZoneResponse><status>ZERO_RESULTS</status></TimeZoneResponse>"),
         Route(200, kBandungName), "make_sure", 5, 8, "Jakarta"},
        {"place name status 404", Route(200, kJakartaZone), Route(404, "no"), "make_sure", 5, 7, "Jakarta"},
        {"place name cut short", Route(200, kJakartaZone), Route(200, kBandungName).cut(), "make_sure", 5, 7, "Jakarta"},
        {"place name not JSON", Route(200, kJakartaZone), Route(200, "<html>busy</html>"), nullptr, 1, 7, "Jakarta"},
        {"place name too short", Route(200, kJakartaZone), Route(200, "{}"), nullptr, 1, 7, "Jakarta"},
        {"place name without a match", Route(200, kJakartaZone), Route(200, R"({"results":[],"status":"ZERO_RESULTS"})"),
         nullptr, 1, 7, "Jakarta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LoopbackServer server;
        server.route("/maps/api/timezone/xml", c.timeZone);
        server.route("/maps/api/geocode/json", c.placeName);
        useServer(server);
        store().setInteger("timeZone", 8);
        store().setString("location_name", "Jakarta");
        hostFinds(-6917500, 107619100);
        startLookupFromSettings();
        MainScene* h = home();
        waitFor([&] {
            return !h->busy && h->locationStep != MainScene::kWaitingForDevice &&
                   ve::HttpClient::getInstance().pendingCount() == 0 && h->menuMode == c.mode && !h->animating;
        });
        EXPECT_FALSE(h->globe && h->globe->isPlaying()) << "the globe stops with the look-up";
        auto messages = toasts();
        if (c.toast) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], GlobalVariables::getString(c.toast));
        } else {
            EXPECT_TRUE(messages.empty());
        }
        EXPECT_EQ(settings()->timeZone, c.storedZone);
        EXPECT_EQ(store().getInteger("timeZone", 0), c.storedZone);
        EXPECT_FLOAT_EQ(settings()->latitude, -6.9175f) << "the position is taken in every case";
        EXPECT_EQ(settings()->locationName, c.place);
        EXPECT_FALSE(h->busy);
        seconds(3);
        EXPECT_FALSE(h->waitLayer->isVisible()) << "the overlay leaves";
    }
}

TEST_F(Location, TheHostFailingOrSilentEndsOnTheManualPanelInTheFirstRun) {
    struct Case { const char* name; bool silent; };
    for (const Case& c : std::vector<Case>{{"host reports -1", false}, {"host silent", true}}) {
        SCOPED_TRACE(c.name);
        store().removeKey("firstRun");
        store().setString("country_id", "ID");
        store().setInteger("province_id", 8);   // Jawa Barat
        store().setInteger("city_id", 0);
        if (c.silent) host().answer("updateLocationJNI", std::string());
        else hostFails(0.5);
        start("2026-03-05T10:00:00");
        MainScene* h = home();
        EXPECT_TRUE(h->busy) << "the first start looks the place up at once";
        EXPECT_EQ(textOf("subuhClockText"), "--:--") << "no times before the place is known";
        if (c.silent) {
            seconds(24.9);
            EXPECT_TRUE(h->busy);
            EXPECT_TRUE(toasts().empty());
            seconds(0.2);
        } else {
            seconds(1.6);
        }
        EXPECT_FALSE(h->busy);
        auto messages = toasts();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], GlobalVariables::getString("auto_fail"));
        settle();
        EXPECT_EQ(h->menuMode, 5);
        EXPECT_TRUE(shown("LokasiManualPanel"));
        EXPECT_EQ(textOf("countryButton"), "Indonesia");
        EXPECT_EQ(textOf("provinceButton"), "Jawa Barat");
        EXPECT_FALSE(textOf("cityButton").empty());
        EXPECT_NE(textOf("cityButton"), "-");
        seconds(3);
        EXPECT_FALSE(h->waitLayer->isVisible());
    }
}

TEST_F(Location, TheHostFailingOutsideTheFirstRunStaysOnTheLocationPanel) {
    hostFails();
    startLookupFromSettings();
    seconds(1.6);
    MainScene* h = home();
    EXPECT_FALSE(h->busy);
    EXPECT_EQ(h->menuMode, 4);
    ASSERT_EQ(toasts().size(), 1u);
    settle();
    EXPECT_TRUE(shown("LokasiPanel"));
    EXPECT_FALSE(shown("LokasiManualPanel"));
}

TEST_F(Location, AHalfHourZoneIsStoredAsItsWholeHours) {
    testing_support::LoopbackServer server;
    server.route("/maps/api/timezone/xml", Route(200, "<raw_offset>19800</raw_offset>"));
    server.route("/maps/api/geocode/json", Route(200, kBandungName));
    useServer(server);
    hostFinds(28613900, 77209000);
    startLookupFromSettings();
    MainScene* h = home();
    waitFor([&] { return h->menuMode == 1 && ve::HttpClient::getInstance().pendingCount() == 0; });
    EXPECT_EQ(store().getInteger("timeZone", 0), 5);
}

TEST_F(Location, NoServerAtTheAddressIsANetworkFailure) {
    ve::Config::instance().set("service.timezone", "http://127.0.0.1:1");
    hostFinds(-6175030, 106826908);
    startLookupFromSettings();
    MainScene* h = home();
    waitFor([&] { return h->locationStep == MainScene::kIdle && !h->busy; });
    waitFor([&] { return h->menuMode == 5; });
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0], GlobalVariables::getString("make_sure"));
}

TEST_F(Location, TheEmbeddedProvidersPlaceTheFirstStart) {
    // The default addresses: no network, the bundled tables answer.
    store().removeKey("firstRun");
    hostFinds(-5135400, 119423200);  // Makassar
    start("2026-03-05T10:00:00");
    MainScene* h = home();
    waitFor([&] {
        return h->locationStep == MainScene::kFinished && ve::HttpClient::getInstance().pendingCount() == 0;
    });
    settle();
    // The city of Makassar is the regency at the town's own place.
    EXPECT_EQ(settings()->locationName, "Kota Makassar");
    EXPECT_EQ(textOf("labelLocation"), "Kota Makassar");
    EXPECT_EQ(store().getInteger("timeZone", 0), 8);
    EXPECT_EQ(h->menuMode, 0) << "the first start stays on the schedule";
    EXPECT_TRUE(shown("jadwalPanel"));
    EXPECT_NE(textOf("subuhClockText"), "--:--");
    EXPECT_EQ(textOf("subuhClockText"), Function::splitString(FunctionDaily::getPrayersTime(0), '|')[1]);
    EXPECT_TRUE(h->isScheduled(&MainScene::updateCounterPrayer));
}


TEST_F(Location, WhileTheFirstStartsPlaceNameIsOnItsWayBackAsksToExit) {
    testing_support::LoopbackServer server;
    server.route("/maps/api/timezone/xml", Route(200, kJakartaZone));
    server.route("/maps/api/geocode/json", Route(200, kBandungName).stallBeforeAnswer(1.5));
    useServer(server);
    store().removeKey("firstRun");
    hostFinds(-6175030, 106826908);
    start("2026-03-05T10:00:00");
    MainScene* h = home();
    waitFor([&] { return h->locationStep == MainScene::kFinished && !h->busy; });
    ASSERT_EQ(ve::HttpClient::getInstance().pendingCount(), 1) << "the place name is still on its way";
    EXPECT_EQ(h->menuMode, 0);
    EXPECT_NE(textOf("subuhClockText"), "--:--") << "the times are there with the time zone";
    back();
    settle();
    EXPECT_EQ(h->menuMode, 7);
    EXPECT_FALSE(shown("SettingPanel"));
    waitFor([&] { return ve::HttpClient::getInstance().pendingCount() == 0; });
    frames(2);
    EXPECT_EQ(settings()->locationName, "Kota Bandung");
    EXPECT_EQ(h->menuMode, 7) << "the exit dialog is still open";
    back();
    settle();
    EXPECT_EQ(h->menuMode, 0);
    EXPECT_EQ(DialogUtils::getInstance()->dialog, nullptr);
}
