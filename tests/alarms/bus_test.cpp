// The notifier against a real session bus: dbus-run-session with the test
// notification server, which reports the capabilities each test gives it.
#include <poll.h>

#include <rapidjson/document.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "alarms/DbusNotifier.h"
#include "alarms/alarms_fixture.h"
#include "alarms/bus_process.h"
#include "engine/services/http_client.h"
#include "prayer/LocationLookups.h"
#include "support/loopback_server.h"
#include "support/pump.h"
#include "support/temp_dir.h"

namespace alarms_test {
namespace {

class NotifierOnBus : public ::testing::Test {
protected:
    void start(std::vector<std::string> args) {
        if (!BusProcess::available()) GTEST_SKIP() << "dbus-run-session or python3-dbus is not installed";
        server = std::make_unique<BusProcess>(VELMIRA_NOTIFICATION_SERVER, args);
        const std::string address = server->address();
        ASSERT_FALSE(address.empty());
        notifier = std::make_unique<DbusNotifier>(address);
        ASSERT_TRUE(notifier->connected());
    }
    // The next notification the server received.
    rapidjson::Document received() {
        rapidjson::Document got;
        const std::string record = server->line();
        got.Parse(record.c_str());
        EXPECT_TRUE(got.IsObject()) << record;
        return got;
    }
    static std::vector<std::string> actionsOf(const rapidjson::Document& got) {
        std::vector<std::string> out;
        for (const auto& a : got["actions"].GetArray()) out.emplace_back(a.GetString());
        return out;
    }
    // Dispatches until a reply comes (or ten seconds pass).
    std::vector<std::pair<Notifier::Reply, uint32_t>> replies() {
        std::vector<std::pair<Notifier::Reply, uint32_t>> got;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (got.empty() && std::chrono::steady_clock::now() < end) {
            EXPECT_TRUE(notifier->dispatch([&](Notifier::Reply r, uint32_t id) { got.emplace_back(r, id); }));
            if (!got.empty()) break;
            pollfd p{notifier->descriptor(), POLLIN, 0};
            poll(&p, 1, 200);
        }
        return got;
    }
    static NotificationText fajr() {
        NotificationText t;
        t.summary = "Subuh 04:21";
        t.body = "Waktunya salat Subuh di Jakarta";
        t.silence = "Senyapkan";
        t.snooze = t.snoozeSummary = "Tunda 5 menit";
        t.snoozeBody = "Tutup pemberitahuan ini agar diingatkan lagi";
        t.open = "Buka Velmira";
        t.closeToSilence = "Tutup pemberitahuan ini untuk menyenyapkan suara";
        t.sounding = true;
        return t;
    }

    std::unique_ptr<BusProcess> server;
    std::unique_ptr<DbusNotifier> notifier;
};

TEST_F(NotifierOnBus, FajrOffersOpenSilenceAndSnoozeAndThePressedSnoozeComesBack) {
    start({"--caps", "actions,body", "--press", "snooze"});
    const uint32_t id = notifier->notify(fajr());
    EXPECT_EQ(id, 1u);
    auto got = received();
    EXPECT_STREQ(got["app"].GetString(), "Velmira");
    EXPECT_STREQ(got["summary"].GetString(), "Subuh 04:21");
    EXPECT_STREQ(got["body"].GetString(), "Waktunya salat Subuh di Jakarta");
    EXPECT_EQ(actionsOf(got), (std::vector<std::string>{"default", "Buka Velmira", "silence", "Senyapkan", "snooze",
                                                        "Tunda 5 menit"}));
    EXPECT_STREQ(got["hints"]["desktop-entry"].GetString(), "velmira");
    EXPECT_FALSE(got["hints"].HasMember("suppress-sound"));  // the server plays no sound of its own
    const auto answers = replies();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(Notifier::Reply::Snooze, id));
}

TEST_F(NotifierOnBus, TheNotificationClickedAsksForTheWindowAndAReminderHasNoSilenceButton) {
    start({"--caps", "actions,body,sound", "--press", "default"});
    NotificationText reminder;
    reminder.summary = "Dhuhr in 10 minutes";
    reminder.body = "Dhuhr prayer at 11:52 in Jakarta";
    reminder.silence = "Silence";
    reminder.open = "Open Velmira";
    const uint32_t id = notifier->notify(reminder);
    auto got = received();
    EXPECT_EQ(actionsOf(got), (std::vector<std::string>{"default", "Open Velmira"}));
    // Nothing of ours sounds with a reminder: the server's own sound is left alone.
    EXPECT_FALSE(got["hints"].HasMember("suppress-sound"));
    EXPECT_EQ(replies(), (std::vector<std::pair<Notifier::Reply, uint32_t>>{{Notifier::Reply::Open, id}}));

    notifier->notify(fajr());
    got = received();
    EXPECT_STREQ(got["hints"]["suppress-sound"].GetString(), "1");  // ours plays instead
}

TEST_F(NotifierOnBus, BrokenUtf8BecomesReplacementCharactersAndMarkupIsEscapedWhereTheServerReadsIt) {
    // A place name that is not UTF-8 would make libdbus abort the process.
    NotificationText text = fajr();
    text.summary = "Subuh 04:21 \xC3(";
    text.body = "Waktunya salat Subuh di <b>Kota & Desa</b> \xFF\xFE\xED\xA0\x80 end";
    text.silence = "Senyap\xC0\xAF";
    start({"--caps", "actions,body,body-markup"});
    ASSERT_NE(notifier->notify(text), 0u);
    auto got = received();
    EXPECT_STREQ(got["summary"].GetString(), "Subuh 04:21 \xEF\xBF\xBD(");  // the summary is never markup
    EXPECT_STREQ(got["body"].GetString(),
                 "Waktunya salat Subuh di &lt;b&gt;Kota &amp; Desa&lt;/b&gt; "
                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD end");
    EXPECT_EQ(actionsOf(got)[3], "Senyap\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST_F(NotifierOnBus, APlainTextServerGetsTheBodyAsWritten) {
    start({"--caps", "actions,body"});
    NotificationText text = fajr();
    text.body = "Waktunya salat Subuh di Kota <Lama> & Baru";
    notifier->notify(text);
    EXPECT_STREQ(received()["body"].GetString(), "Waktunya salat Subuh di Kota <Lama> & Baru");
}

TEST_F(NotifierOnBus, WithoutActionsDismissingSilencesAndASecondNotificationSnoozes) {
    // The server shows no buttons; the user dismisses the second notification (id 2).
    start({"--caps", "body", "--dismiss", "2"});
    const uint32_t id = notifier->notify(fajr());
    auto first = received();
    EXPECT_TRUE(actionsOf(first).empty());
    EXPECT_STREQ(first["body"].GetString(),
                 "Waktunya salat Subuh di Jakarta\nTutup pemberitahuan ini untuk menyenyapkan suara");
    auto second = received();
    EXPECT_EQ(second["id"].GetInt(), 2);
    EXPECT_TRUE(actionsOf(second).empty());
    EXPECT_STREQ(second["summary"].GetString(), "Tunda 5 menit");
    EXPECT_STREQ(second["body"].GetString(), "Tutup pemberitahuan ini agar diingatkan lagi");
    // Its dismissal is the announcement's snooze.
    EXPECT_EQ(replies(), (std::vector<std::pair<Notifier::Reply, uint32_t>>{{Notifier::Reply::Snooze, id}}));
}

TEST_F(NotifierOnBus, WithoutBodySupportTheBodyJoinsTheSummary) {
    start({"--caps", "actions"});
    NotificationText text = fajr();
    text.snooze.clear();
    notifier->notify(text);
    auto got = received();
    EXPECT_STREQ(got["summary"].GetString(), "Subuh 04:21: Waktunya salat Subuh di Jakarta");
    EXPECT_STREQ(got["body"].GetString(), "");
}

TEST(DbusNotifier, WithoutABusNothingIsShownAndTheCallerIsTold) {
    DbusNotifier notifier("unix:path=/nonexistent/velmira-test-bus");
    EXPECT_FALSE(notifier.connected());
    NotificationText text;
    text.summary = "a";
    EXPECT_EQ(notifier.notify(text), 0u);
    EXPECT_TRUE(notifier.dispatch({}));
}

// The place name as the home screen's automatic look-up keeps it: the reverse-geocoding
// answer fetched from its service and read.
std::string placeNameFromTheGeocoder(const std::string& answer) {
    testing_support::LoopbackServer web;
    web.route("/maps/api/geocode/json", testing_support::Route(200, answer));
    std::string name = "(no answer)";
    auto request = ve::make<ve::HttpRequest>();
    request->setUrl(location_lookups::placeNameUrl(web.url(""), -6.595f, 106.816f));
    request->setResponseCallback([&](ve::HttpClient*, ve::HttpResponse* response) {
        if (!response->isSucceed() ||
            location_lookups::placeName(response->getResponseDataString(), &name) != location_lookups::PlaceNameResult::Found)
            name = "(not found)";
    });
    ve::HttpClient::getInstance().send(request.get());
    testing_support::pumpUntil([] { return ve::HttpClient::getInstance().pendingCount() == 0; });
    return name;
}

// A place name that is not UTF-8 (a reverse-geocoding answer in another encoding, or a
// store written by another program) reaches the desktop's notification mended: the
// alarm command runs to its end on a session bus instead of aborting in the bus library.
TEST(BrokenPlaceName, ReachesTheNotificationMendedAndTheCommandDoesNotAbort) {
    if (!BusProcess::available()) GTEST_SKIP() << "dbus-run-session or python3-dbus is not installed";
    const std::string answer = "{\"results\":[{\"address_components\":[{\"short_name\":\"Bogor \xE9\xFF\xC3(\","
                               "\"types\":[\"locality\"]}]}],\"status\":\"OK\"}";
    struct Case {
        const char* what;
        std::string stored;  // the bytes the store holds as location_name
    };
    const Case cases[] = {
        {"from the reverse-geocoding answer", placeNameFromTheGeocoder(answer)},
        {"already in the store", "Bogor \xE9\xFF\xC3("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir home;
        {
            const std::string previous = ve::FileUtils::instance().writablePath();
            ve::FileUtils::instance().setWritablePath(home.file("data/velmira/"));
            ve::UserDefault::resetInstance();
            auto& store = ve::UserDefault::instance();
            store.setFloat("latitude", -6.595f);
            store.setFloat("longitude", 106.816f);
            store.setString("timeZoneId", "Asia/Jakarta");
            store.setInteger("timeZone", 7);
            store.setString("location_name", c.stored);
            store.setInteger("adhanSound", Silent);  // the command ends with the notification
            ASSERT_TRUE(store.flush());
            ve::UserDefault::resetInstance();
            ve::FileUtils::instance().setWritablePath(previous);
        }
        BusProcess server(VELMIRA_NOTIFICATION_SERVER, {"--caps", "body"});
        const std::string address = server.address();
        ASSERT_FALSE(address.empty());
        const std::string command = "env DBUS_SESSION_BUS_ADDRESS='" + address + "' XDG_DATA_HOME=" + home.file("data") +
                                    " XDG_CONFIG_HOME=" + home.file("config") + " XDG_RUNTIME_DIR=" + home.file("data") +
                                    " VELMIRA_AUDIO_BACKEND=null " VELMIRA_PROGRAM " alarms --test >" +
                                    home.file("out.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        rapidjson::Document got;
        const std::string record = server.line();
        got.Parse(record.c_str());
        ASSERT_TRUE(got.IsObject()) << record;
        const std::string body = got["body"].GetString();
        EXPECT_NE(body.find("Bogor \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD("), std::string::npos) << body;
    }
}

}  // namespace
}  // namespace alarms_test
