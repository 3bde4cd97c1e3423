// The desktop host answering the program through the bridge, as the screens call it:
// files really created, pages really handed to the opener, the location keys really
// written into the store.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "bridge/recording_delegates.h"
#include "engine/base/main_thread.h"
#include "engine/services/clock.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "fake_geoclue.h"
#include "host/desktop_host.h"
#include "host/location.h"
#include "host/web_pages.h"
#include "orvlib/ORV_Bridge.h"
#include "orvlib/ORV_FileUtils.h"
#include "orvlib/ORV_Function.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string percentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

using testing_support::Heard;
using Social = testing_support::HeardSocial;
using Standard = testing_support::HeardStandard;
using Download = testing_support::HeardDownload;

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = ve::FileUtils::instance();
        savedWritable_ = files.writablePath();
        savedExternal_ = files.externalPath();
        files.setWritablePath(data_.path() + "data/");
        files.setExternalPath(data_.path() + "data/external/");
        fs::create_directories(data_.path() + "data/external");
        ve::UserDefault::resetInstance();
        ORV_Bridge::getInstance();
        host_.install();
        setOpener(0);
        config().set("gallery.folder", data_.path() + "Pictures/Velmira");
        config().set("location.system_service", "false");
        config().set("location.position", "");
    }
    void TearDown() override {
        for (auto* n : {"gallery.folder", "location.system_service", "location.position", "host.opener",
                        "link.store_page", "location.service_timeout"})
            config().clear(n);
        ve::UserDefault::resetInstance();
        ve::FileUtils::instance().setWritablePath(savedWritable_);
        ve::FileUtils::instance().setExternalPath(savedExternal_);
        ve::Clock::instance().unpin();
    }

    static ve::Config& config() { return ve::Config::instance(); }
    // An opener that records what it is given and exits with `status`.
    void setOpener(int status) {
        std::string script = data_.path() + "opener-" + std::to_string(status);
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened() << "'\nexit " << status << "\n";
        ::chmod(script.c_str(), 0755);
        config().set("host.opener", script);
    }
    std::string opened() const { return data_.path() + "opened.txt"; }
    std::string external() const { return data_.path() + "data/external"; }
    // Frames until the condition holds (or a bound that only stops a broken test).
    bool frames(const std::function<bool()>& done, double dt = 0.05) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            host_.update(dt);
            ve::main_thread::runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    void step(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) host_.update(0.1);
    }

    testing_support::TempDir data_;
    host::DesktopHost host_;
    std::string savedWritable_, savedExternal_;
};

TEST_F(DesktopHostTest, FilesAndFoldersLiveUnderTheExternalStorage) {
    std::string w = ORV_Function::getWritableExternalPath();
    EXPECT_EQ(w, external());
    EXPECT_EQ(ORV_FileUtils::getWriteablePathExternal(), external() + "/");

    ORV_Function::createDirectoryInPath("Qirvano");
    ORV_Function::createDirectoryInPath("Qirvano/reciter/alafasy");
    ASSERT_TRUE(fs::is_directory(w + "/Qirvano/reciter/alafasy"));
    std::ofstream(w + "/Qirvano/reciter/alafasy/001001.mp3") << "ayah";
    std::ofstream(w + "/Qirvano/reciter/alafasy/001002.mp3") << "ayah";
    fs::create_directories(w + "/Qirvano/reciter/alafasy/sub");
    EXPECT_TRUE(ORV_Function::isFileExist(w + "/Qirvano/reciter/alafasy/001001.mp3"));
    EXPECT_FALSE(ORV_Function::isFileExist(w + "/Qirvano/reciter/alafasy/002255.mp3"));
    EXPECT_EQ(ORV_Function::getFileCount(w + "/Qirvano/reciter/alafasy"), 2) << "files only";
    EXPECT_EQ(ORV_Function::getFileCount(w + "/absent"), 0);
    EXPECT_EQ(ORV_Function::readFile("Qirvano/reciter/alafasy/001001.mp3"), "ayah");
    EXPECT_GT(ORV_Function::getAvailableDiskSpace(), 0);
    ORV_Function::deleteFolder(w + "/Qirvano/reciter");
    EXPECT_FALSE(fs::exists(w + "/Qirvano/reciter"));
    EXPECT_TRUE(fs::exists(w + "/Qirvano"));

    // The same operations through the bridge class's file methods.
    EXPECT_TRUE(ORV_FileUtils::createDirectoryInPath("Qirvano/trans/33"));
    EXPECT_TRUE(ORV_FileUtils::isFileExist((w + "/Qirvano/trans/33").c_str()));
    EXPECT_EQ(ORV_FileUtils::getFileCountInFolder((w + "/Qirvano/trans/33").c_str()), 0);
    EXPECT_TRUE(ORV_FileUtils::deleteFolder((w + "/Qirvano/trans").c_str()));
    EXPECT_GT(ORV_FileUtils::getAvailableDiskspace(), 0);
}

TEST_F(DesktopHostTest, ChangesOutsideTheExternalStorageAreRefused) {
    std::string outside = data_.path() + "outside";
    fs::create_directories(outside + "/keep");
    fs::create_directory_symlink(outside, external() + "/link");
    struct Case { std::function<void()> act; const char* what; };
    const std::vector<Case> cases = {
        {[] { ORV_Function::createDirectoryInPath("../made-outside"); }, "create above the root"},
        {[] { ORV_FileUtils::createDirectoryInPath("../../made-outside"); }, "create above the root (bridge class)"},
        {[&] { ORV_Function::deleteFolder(outside + "/keep"); }, "delete an absolute path outside"},
        {[&] { ORV_Function::deleteFolder(external() + "/../outside/keep"); }, "delete through .."},
        {[&] { ORV_Function::deleteFolder(external() + "/link/keep"); }, "delete through a symbolic link"},
        {[&] { ORV_Function::deleteFolder(external()); }, "delete the root itself"},
        {[] { ORV_Function::deleteFolder(""); }, "delete the empty name (the root)"},
        {[] { ORV_Function::createDirectoryInParent("x", "/tmp/velmira-outside-parent"); }, "create in an outside parent"},
    };
    for (auto& c : cases) {
        c.act();
        EXPECT_TRUE(fs::is_directory(outside + "/keep")) << c.what;
        EXPECT_TRUE(fs::is_directory(external())) << c.what;
    }
    EXPECT_FALSE(fs::exists(data_.path() + "data/made-outside"));
    EXPECT_FALSE(fs::exists(data_.path() + "made-outside"));
    EXPECT_FALSE(fs::exists("/tmp/velmira-outside-parent"));
    ORV_Function::createDirectoryInParent("child", "parent");
    EXPECT_TRUE(fs::is_directory(external() + "/parent/child"));
}

TEST_F(DesktopHostTest, LinksOpenInTheBrowserAndOnlyWebLinks) {
    config().set("link.store_page", "https://store.example/velmira");
    ORV_Function::openUrl("https://example.org/a?b=1&c=2");
    ORV_Function::openUrl("file:///etc/passwd");
    ORV_Function::openUrl("javascript:alert(1)");
    ORV_Function::openUrl("-e");
    ORV_Function::openUrl("");
    ORV_Bridge::getInstance()->openUrl("http://example.org/direct");
    ORV_Function::rate();
    ORV_Function::sendEmail("Salam & doa", "baris 1\nbaris 2");
    ASSERT_TRUE(frames([&] { return lines(opened()).size() >= 4; }));
    frames([&] { return host_.idle(); });  // any wrong extra opener would have run too
    auto pages = lines(opened());  // the openers run side by side: any order
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (std::vector<std::string>{"http://example.org/direct", "https://example.org/a?b=1&c=2",
                                               "https://store.example/velmira",
                                               "mailto:?subject=Salam%20%26%20doa&body=baris%201%0Abaris%202"}));
}

// The map's page comes from a setting: what it makes is handed to the opener only when
// it is a web link.
TEST_F(DesktopHostTest, AMapPageThatIsNoWebLinkIsNotOpened) {
    auto& store = ve::UserDefault::instance();
    const std::string cls = ve::hostActivityClass();
    store.setString("selected_masjid", R"({"masjidName": "Istiqlal","latitude": -6.1702,"longitude": 106.8314})");
    for (const char* page : {"file:///etc/passwd", "javascript:alert({lat})", "/etc/passwd", "{name}"}) {
        config().set("map.place_page", page);
        ORV_FileUtils::getStringJava(cls.c_str(), "openMap");
    }
    config().set("map.place_page", "https://maps.example/?q={lat},{lon}");
    ORV_FileUtils::getStringJava(cls.c_str(), "openMap");
    ASSERT_TRUE(frames([&] { return lines(opened()).size() >= 1; }));
    frames([&] { return host_.idle(); });
    EXPECT_EQ(lines(opened()), std::vector<std::string>{"https://maps.example/?q=-6.1702000,106.8314000"});
    config().clear("map.place_page");
}

TEST_F(DesktopHostTest, SharesOpenTheNetworksSharePagesAndReportBack) {
    Heard heard;
    Social social(&heard);
    std::string message = "Al-Fatihah 1:1 \"Bismillah\" & #quran";
    ORV_Function::shareFeedToTwitter(message, &social);
    ASSERT_TRUE(frames([&] { return !heard.lines.empty(); }));
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"socialSuccessed shared 0"}));
    ASSERT_EQ(lines(opened()).size(), 1u);
    std::string page = lines(opened())[0];
    EXPECT_EQ(page.rfind("https://twitter.com/intent/tweet?text=", 0), 0u) << page;
    EXPECT_EQ(percentDecode(page.substr(page.find('=') + 1)), message);

    ORV_Function::shareFeedToFacebook(" a ", "Velmira", "caption", "desc", "https://s.example/Qirvano/?c=eyJ9", "",
                                      &social);
    ASSERT_TRUE(frames([&] { return heard.lines.size() == 2; }));
    std::string fb = lines(opened())[1];
    EXPECT_NE(fb.find("u=https%3A%2F%2Fs.example%2FQirvano%2F%3Fc%3DeyJ9"), std::string::npos) << fb;

    setOpener(1);  // the browser could not be started
    ORV_Bridge::getInstance()->shareToTwitter("direct", &social);
    ASSERT_TRUE(frames([&] { return heard.lines.size() == 3; }));
    EXPECT_EQ(heard.lines[2], "socialFailed the share page could not be opened 0") << "through the social response";
}

TEST_F(DesktopHostTest, SaveToGalleryAndShareFile) {
    ve::Clock::instance().pin({1718965800, 0});  // 2024-06-21 10:30:00 UTC
    std::string shot = ve::FileUtils::instance().writablePath() + "screenshot.jpg";
    std::ofstream(shot, std::ios::binary) << std::string("\xFF\xD8\xFF card", 9);
    Heard heard;
    Standard standard(&heard);
    ORV_Function::saveToGallery("screenshot.jpg", "", "KartuUcapan_", &standard);
    ORV_Function::saveToGallery("screenshot.jpg", "", "KartuUcapan_", &standard);
    EXPECT_TRUE(heard.lines.empty()) << "answers come later, as on a device";
    ASSERT_TRUE(frames([&] { return heard.lines.size() == 2; }));
    std::string gallery = data_.path() + "Pictures/Velmira/";
    EXPECT_EQ(slurp(gallery + "KartuUcapan_20240621_103000.jpg"), slurp(shot));
    EXPECT_TRUE(fs::exists(gallery + "KartuUcapan_20240621_103000_2.jpg"));
    EXPECT_EQ(heard.lines[0], "standardSuccessed saved " + gallery + "KartuUcapan_20240621_103000.jpg 1")
        << "the answer names the saved picture";
    EXPECT_EQ(heard.lines[1], "standardSuccessed saved " + gallery + "KartuUcapan_20240621_103000_2.jpg 1");

    ORV_Function::saveToGallery("screenshot.jpg", "../../escape", "x", &standard);
    ORV_Function::saveToGallery("screenshot.jpg", "", "../x", &standard);
    ORV_Function::saveToGallery("missing.jpg", "", "x", &standard);
    ASSERT_TRUE(frames([&] { return heard.lines.size() == 5; }));
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(heard.lines[i].rfind("standardFailed ", 0), 0u) << heard.lines[i];
    EXPECT_FALSE(fs::exists(data_.path() + "escape"));

    ORV_Function::shareFileDialog("image/jpg", shot);
    ORV_Function::shareFileDialog("image/jpg", "/no/such/file.jpg");
    ASSERT_TRUE(frames([&] { return lines(opened()).size() == 1; }));
    frames([&] { return host_.idle(); });
    EXPECT_EQ(lines(opened()), std::vector<std::string>{shot});
}

TEST_F(DesktopHostTest, AnalyticsStayInALocalLog) {
    ve::Clock::instance().pin({1718965800, 0});
    ORV_Function::analyticsSendScreenName("davazu_riruve_screen_main");
    ORV_Function::analyticsSendEvent("quran", "play\tnow", "2:255", 3);
    EXPECT_EQ(lines(host::DesktopHost::analyticsLogPath()),
              (std::vector<std::string>{"2024-06-21T10:30:00\tscreen\tdavazu_riruve_screen_main",
                                        "2024-06-21T10:30:00\tevent\tquran\tplay now\t2:255\t3"}));
}

// The position request as the home screen makes it: status 0, the host call, then the
// store read on later frames.
struct LocationCase {
    const char* what;
    std::string position;  // the setting
    std::string zone;      // the system time zone
    int status;
    int latitude, longitude;
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.what; }

class LocationChain : public DesktopHostTest, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(LocationChain, AnswersThroughTheStoreKeysAfterAShortDelay) {
    const auto& c = GetParam();
    config().set("location.position", c.position);
    ::setenv("TZ", c.zone.c_str(), 1);
    auto& store = ve::UserDefault::instance();
    store.setInteger("retrievelocationstatus", 0);
    const char* answer = ORV_FileUtils::getStringJava(ve::hostActivityClass().c_str(), "updateLocationJNI");
    ASSERT_NE(answer, nullptr);
    step(0.3);
    EXPECT_EQ(store.getInteger("retrievelocationstatus", 9), 0) << "not yet: a device answers after a moment";
    ASSERT_TRUE(frames([&] { return store.getInteger("retrievelocationstatus", 0) != 0; }));
    EXPECT_EQ(store.getInteger("retrievelocationstatus"), c.status);
    if (c.status == 1) {
        EXPECT_EQ(store.getInteger("latitude_int"), c.latitude);
        EXPECT_EQ(store.getInteger("longitude_int"), c.longitude);
    } else {
        EXPECT_FALSE(store.hasKey("latitude_int"));
    }
    ::setenv("TZ", "UTC", 1);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, LocationChain,
    ::testing::Values(
        LocationCase{"configured", "-6.175030,106.826908", "Etc/UTC", 1, -6175030, 106826908},
        LocationCase{"configured wins over the zone", " 21.4225 , 39.8262 ", "Asia/Jakarta", 1, 21422500, 39826200},
        LocationCase{"the zone's place", "", "Asia/Jakarta", 1, -6166667, 106800000},
        LocationCase{"a zone given as a path", "", ":/usr/share/zoneinfo/Asia/Makassar", 1, -5116667, 119400000},
        LocationCase{"an old zone name through its link", "", "Asia/Calcutta", 1, 22533333, 88366667},
        LocationCase{"a zone without a place", "", "Etc/UTC", -1, 0, 0},
        LocationCase{"a position that is not one falls through", "north,east", "Asia/Jakarta", 1, -6166667, 106800000},
        LocationCase{"latitude out of range falls through", "91,10", "UTC", -1, 0, 0}),
    [](const ::testing::TestParamInfo<LocationCase>& i) {
        std::string n = i.param.what;
        for (auto& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Without a system fix, a place chosen from the home screen's lists is the desktop's
// position (before the time zone's coarse guess); in the automatic mode it is not.
TEST_F(DesktopHostTest, APlaceChosenByHandComesBeforeTheTimeZone) {
    ::setenv("TZ", "Asia/Jakarta", 1);
    auto& store = ve::UserDefault::instance();
    store.setBool("firstRun", false);
    store.setFloat("latitude", -7.2575f);
    store.setFloat("longitude", 112.7521f);
    for (bool automatic : {false, true}) {
        store.setBool("isAutoMode", automatic);
        store.setInteger("retrievelocationstatus", 0);
        ORV_FileUtils::getStringJava(ve::hostActivityClass().c_str(), "updateLocationJNI");
        ASSERT_TRUE(frames([&] { return store.getInteger("retrievelocationstatus", 0) != 0; }));
        const long lat = std::lround(static_cast<double>(-7.2575f) * 1e6);
        const long lon = std::lround(static_cast<double>(112.7521f) * 1e6);
        EXPECT_EQ(store.getInteger("latitude_int"), automatic ? -6166667 : lat) << automatic;
        EXPECT_EQ(store.getInteger("longitude_int"), automatic ? 106800000 : lon) << automatic;
    }
    ::setenv("TZ", "UTC", 1);
}

TEST_F(DesktopHostTest, TheSystemLocationServiceComesBeforeTheTimeZone) {
    testing_support::FakeGeoClue service(std::make_pair(21.4225, 39.8262));
    if (!service.ready()) GTEST_SKIP() << "no dbus-daemon to run a location service on";
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", service.busAddress().c_str(), 1);
    ::setenv("TZ", "Asia/Jakarta", 1);
    config().set("location.system_service", "true");
    auto& store = ve::UserDefault::instance();
    store.setInteger("retrievelocationstatus", 0);
    ORV_FileUtils::getStringJava(ve::hostActivityClass().c_str(), "updateLocationJNI");
    ASSERT_TRUE(frames([&] { return store.getInteger("retrievelocationstatus", 0) != 0; }));
    EXPECT_EQ(store.getInteger("retrievelocationstatus"), 1);
    EXPECT_EQ(store.getInteger("latitude_int"), 21422500);
    EXPECT_EQ(store.getInteger("longitude_int"), 39826200);
    EXPECT_EQ(service.desktopId(), "velmira");
    EXPECT_EQ(service.accuracyLevel(), 6u);
    EXPECT_EQ(service.starts(), 1);
    EXPECT_EQ(service.stops(), 1);
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    ::setenv("TZ", "UTC", 1);
}

TEST_F(DesktopHostTest, AServiceThatFindsNothingGivesWayToTheTimeZone) {
    testing_support::FakeGeoClue service(std::nullopt);
    if (!service.ready()) GTEST_SKIP() << "no dbus-daemon to run a location service on";
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", service.busAddress().c_str(), 1);
    ::setenv("TZ", "Asia/Jakarta", 1);
    config().set("location.system_service", "true");
    config().set("location.service_timeout", "1");
    auto& store = ve::UserDefault::instance();
    store.setInteger("retrievelocationstatus", 0);
    ORV_FileUtils::getStringJava(ve::hostActivityClass().c_str(), "updateLocationJNI");
    ASSERT_TRUE(frames([&] { return store.getInteger("retrievelocationstatus", 0) != 0; }));
    EXPECT_EQ(store.getInteger("latitude_int"), -6166667);
    EXPECT_EQ(service.stops(), service.starts()) << "a started client is stopped after the wait";
    ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    ::setenv("TZ", "UTC", 1);
}

TEST_F(DesktopHostTest, TheAlarmServiceRecordsWhatTheStoreHolds) {
    auto& store = ve::UserDefault::instance();
    store.setString("todayPrayersTime", "04:25|04:35|11:51|15:13|17:49|18:59|");
    store.setString("tomorrowPrayersTime", "04:25|04:35|11:52|15:13|17:49|19:00|");
    store.setString("fajr_time", "04:35");
    store.setInteger("asr", 0);
    store.setInteger("notifEarlier", -10);
    store.setInteger("adhanSound", 1);
    store.setBool("adzanNotif", true);
    store.setFloat("latitude", -6.175f);
    store.setString("location_name", "Jakarta \"Pusat\"");
    store.flush();
    EXPECT_EQ(ORV_FileUtils::getIntegerJava(ve::hostActivityClass().c_str(), "callAlarmService"), 1);
    rapidjson::Document doc;
    std::string text = slurp(host::DesktopHost::alarmRequestPath());
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.HasParseError()) << text;
    const auto& s = doc["store"];
    EXPECT_STREQ(s["todayPrayersTime"].GetString(), "04:25|04:35|11:51|15:13|17:49|18:59|");
    EXPECT_STREQ(s["tomorrowPrayersTime"].GetString(), "04:25|04:35|11:52|15:13|17:49|19:00|");
    EXPECT_STREQ(s["fajr_time"].GetString(), "04:35");
    EXPECT_EQ(s["asr"].GetInt(), 0);
    EXPECT_EQ(s["notifEarlier"].GetInt(), -10);
    EXPECT_TRUE(s["adzanNotif"].GetBool());
    EXPECT_NEAR(s["latitude"].GetDouble(), -6.175, 1e-5);
    EXPECT_STREQ(s["location_name"].GetString(), "Jakarta \"Pusat\"");
    EXPECT_FALSE(s.HasMember("isha_time")) << "only what the store holds";
}

TEST_F(DesktopHostTest, TheMapShowsThePlacesOfSelectedMasjid) {
    auto& store = ve::UserDefault::instance();
    const char* activity = nullptr;
    std::string cls = ve::hostActivityClass();
    activity = cls.c_str();
    store.setString("selected_masjid",
                    R"({"id": "a","placeId": "p","masjidName": "Istiqlal","alamat": "Jl. Taman","latitude": -6.1702,"longitude": 106.8314,"jarak": 250})");
    ORV_FileUtils::getStringJava(activity, "openMap");
    store.setString("selected_masjid",
                    R"([{"id": "a","placeId": "p","masjidName": "Istiqlal \"Besar\" & Co","alamat": "Jl. Taman","latitude": -6.1702,"longitude": 106.8314,"jarak": 250},{"id": "b","placeId": "q","masjidName": "Cut Meutia","alamat": "Menteng","latitude": -6.1866,"longitude": 106.8326,"jarak": 999}])");
    ORV_FileUtils::getStringJava(activity, "openMap");
    for (auto* nothing : {"[]", "not json", R"({"latitude": "x"})", R"({"latitude": 95, "longitude": 0})"}) {
        store.setString("selected_masjid", nothing);
        ORV_FileUtils::getStringJava(activity, "openMap");
    }
    ASSERT_TRUE(frames([&] { return lines(opened()).size() >= 2; }));
    frames([&] { return host_.idle(); });
    auto pages = lines(opened());
    ASSERT_EQ(pages.size(), 2u);
    std::sort(pages.begin(), pages.end(), [](auto& a, auto& b) { return a.size() < b.size(); });  // any order
    EXPECT_EQ(pages[0], "https://www.openstreetmap.org/?mlat=-6.1702000&mlon=106.8314000#map=18/-6.1702000/106.8314000");
    const std::string prefix = "https://geojson.io/#data=data:application/json,";
    ASSERT_EQ(pages[1].rfind(prefix, 0), 0u) << pages[1];
    rapidjson::Document geo;
    std::string json = percentDecode(pages[1].substr(prefix.size()));
    geo.Parse(json.c_str());
    ASSERT_FALSE(geo.HasParseError()) << json;
    ASSERT_EQ(geo["features"].Size(), 2u);
    EXPECT_STREQ(geo["features"][0]["properties"]["name"].GetString(), "Istiqlal \"Besar\" & Co");
    EXPECT_DOUBLE_EQ(geo["features"][1]["geometry"]["coordinates"][0].GetDouble(), 106.8326);
    EXPECT_DOUBLE_EQ(geo["features"][1]["geometry"]["coordinates"][1].GetDouble(), -6.1866);
}

TEST_F(DesktopHostTest, DownloadsAreSavedIntoTheExternalStorage) {
    testing_support::LoopbackServer server;
    server.route("/rizavedoz/doa-banguntidur.mp3", testing_support::Route(200, "ID3 recitation"));
    Heard heard;
    Download download(&heard);
    ORV_Function::downloadFile(server.url("/rizavedoz/doa-banguntidur.mp3"), "ORV_RizAvedoz/doa-banguntidur.mp3", &download);
    ASSERT_TRUE(frames([&] { return heard.lines.size() == 1; }));
    std::string target = external() + "/ORV_RizAvedoz/doa-banguntidur.mp3";
    EXPECT_EQ(heard.lines[0], "finished " + target);
    EXPECT_EQ(slurp(target), "ID3 recitation");

    ORV_Function::downloadFile(server.url("/missing.mp3"), "ORV_RizAvedoz/missing.mp3", &download);
    ASSERT_TRUE(frames([&] { return heard.lines.size() == 2; }));
    EXPECT_EQ(heard.lines[1].rfind("failed ", 0), 0u);
    EXPECT_FALSE(fs::exists(external() + "/ORV_RizAvedoz/missing.mp3"));

    ORV_Function::downloadFile(server.url("/rizavedoz/doa-banguntidur.mp3"), "../../evil.mp3", &download);
    ASSERT_TRUE(frames([&] { return heard.lines.size() == 3; }));
    EXPECT_EQ(heard.lines[2].rfind("failed ", 0), 0u);
    EXPECT_FALSE(fs::exists(data_.path() + "evil.mp3"));
}

TEST_F(DesktopHostTest, CloseVibrationPermissionsDistanceAndUnknownActions) {
    bool closed = false;
    std::vector<float> vibrations;
    host_.setCloseHandler([&] { closed = true; });
    host_.setVibrationHandler([&](float s) { vibrations.push_back(s); });
    ORV_Bridge::getInstance()->vibrate(1.5f);
    ORV_Function::vibrate(2);
    EXPECT_EQ(vibrations, (std::vector<float>{1.5f, 2.0f}));
    ORV_Function::closeActivity();
    EXPECT_TRUE(closed);

    Heard heard;
    Standard standard(&heard);
    ORV_Function::requestPermissions({"LOCATION", "STORAGE"}, &standard);
    ASSERT_TRUE(frames([&] { return !heard.lines.empty(); }));
    EXPECT_EQ(heard.lines[0], "standardSuccessed LOCATION,STORAGE granted 1");

    EXPECT_EQ(ORV_Function::getDistanceBetween(0, 100, 1, 100), 111195) << "one degree of a meridian";
    EXPECT_EQ(ORV_Function::isPackageAvailable("com.facebook.katana"), false);
    EXPECT_EQ(ORV_Bridge::getInstance()->callNativeFunction(R"({"action":"fb_leaderboard"})", nullptr), "");
    EXPECT_EQ(ORV_Bridge::getInstance()->callNativeFunction("not json", nullptr), "");
    EXPECT_FALSE(host_.callStaticMethod("org/other/Class", "openMap", "()Ljava/lang/String;", {}).has_value());
    EXPECT_FALSE(host_.callStaticMethod(ve::hostActivityClass(), "openMap", "()I", {}).has_value())
        << "a method is found by name and signature";
}

}  // namespace
