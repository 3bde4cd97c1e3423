// Against a real session bus: dbus-run-session with the test notification server.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include <chrono>
#include <string>

#include "alarms/DbusNotifier.h"
#include "alarms/alarms_fixture.h"
#include "engine/services/http_client.h"
#include "prayer/LocationLookups.h"
#include "support/loopback_server.h"
#include "support/pump.h"
#include "support/temp_dir.h"

namespace alarms_test {
namespace {

// The server in its own bus session, its output read line by line.
class NotificationServer {
public:
    explicit NotificationServer(bool press) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execlp("dbus-run-session", "dbus-run-session", "--", "/usr/bin/python3", VELMIRA_NOTIFICATION_SERVER,
                   press ? "--press" : "--quiet", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
    }
    ~NotificationServer() {
        if (pid_ > 0) {
            kill(-pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    // The next line of its output, or "" after the timeout.
    std::string line(int timeoutMs = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string l = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return l;
            }
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            pollfd p{out_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0) return {};
            char chunk[512];
            ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    // The bus address, once the server owns its name.
    std::string address() {
        std::string l = line();
        return l.rfind("ready ", 0) == 0 ? l.substr(6) : std::string();
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

bool haveSessionTools() {
    return std::system("command -v dbus-run-session >/dev/null && /usr/bin/python3 -c 'import dbus, gi' 2>/dev/null") ==
           0;
}

TEST(DbusNotifier, OneNotificationWithItsSummaryBodyAndSilenceButtonAndThePressComesBack) {
    if (!haveSessionTools()) GTEST_SKIP() << "dbus-run-session or python3-dbus is not installed";
    NotificationServer server(true);
    const std::string address = server.address();
    ASSERT_FALSE(address.empty());
    DbusNotifier notifier(address);
    ASSERT_TRUE(notifier.connected());
    const uint32_t id = notifier.notify({"Zuhur 11:53", "Waktunya salat Zuhur di Jakarta", "Senyapkan"});
    EXPECT_EQ(id, 1u);

    rapidjson::Document got;
    const std::string record = server.line();
    got.Parse(record.c_str());
    ASSERT_TRUE(got.IsObject()) << record;
    EXPECT_STREQ(got["app"].GetString(), "Velmira");
    EXPECT_STREQ(got["summary"].GetString(), "Zuhur 11:53");
    EXPECT_STREQ(got["body"].GetString(), "Waktunya salat Zuhur di Jakarta");
    ASSERT_EQ(got["actions"].Size(), 2u);
    EXPECT_STREQ(got["actions"][0].GetString(), "silence");
    EXPECT_STREQ(got["actions"][1].GetString(), "Senyapkan");
    EXPECT_STREQ(got["hints"]["desktop-entry"].GetString(), "velmira");

    // The server presses the button: the reply reaches the handler through the
    // notifier's descriptor.
    bool silenced = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!silenced && std::chrono::steady_clock::now() < end) {
        ASSERT_TRUE(notifier.dispatch([&](Notifier::Reply r, uint32_t which) {
            silenced = silenced || (r == Notifier::Reply::Silence && which == id);
        }));
        if (silenced) break;
        pollfd p{notifier.descriptor(), POLLIN, 0};
        poll(&p, 1, 200);
    }
    EXPECT_TRUE(silenced);
}

TEST(DbusNotifier, WithoutABusNothingIsShownAndTheCallerIsTold) {
    DbusNotifier notifier("unix:path=/nonexistent/velmira-test-bus");
    EXPECT_FALSE(notifier.connected());
    EXPECT_EQ(notifier.notify({"a", "b", "c"}), 0u);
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
    if (!haveSessionTools()) GTEST_SKIP() << "dbus-run-session or python3-dbus is not installed";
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
        NotificationServer server(false);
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
