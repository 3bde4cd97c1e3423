#pragma once
// The mosque finder on a headless director: the real resources and layouts, a fresh
// store, the recording host in place of the desktop's, and a loopback server that
// answers the searches from recorded answers (answers/) or answers built by the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/DialogUtils.h"
#include "core/GlobalVariables.h"
#include "core/Toast.h"
#include "engine/base/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "engine/ui/widget.h"
#include "host/recording_host.h"
#include "mosque/MasjidFinder.h"
#include "mosque/MasjidListItem.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Bridge.h"
#include "support/app_stage.h"
#include "support/loopback_server.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "support/screen_probes.h"

namespace mosque_test {

constexpr float kFrame = 1.0f / 60;
// The position the host reports unless a test says otherwise: the store defaults.
constexpr int kLatitudeE6 = -6175030;
constexpr int kLongitudeE6 = 106826908;
// Masjid Istiqlal, Jakarta: the centre of the recorded answers.
constexpr int kIstiqlalLatitudeE6 = -6170200;
constexpr int kIstiqlalLongitudeE6 = 106831000;
constexpr const char* kKey = "AIzaTestKey-0123456789abcdefghijklmnopq";

// The position as the screen holds it (single-precision division, as read from the store).
inline double fixLatitude() { return static_cast<float>(kLatitudeE6) / 1000000.0f; }
inline double fixLongitude() { return static_cast<float>(kLongitudeE6) / 1000000.0f; }

// A point `metres` due north of the fix: along a meridian the distance is the arc.
inline double northOfFix(double metres) { return fixLatitude() + metres / (6371000.0 * M_PI / 180.0); }

struct Place {
    std::string name;
    double metres;
    std::string vicinity = "Jl. Medan Merdeka";
};

// A nearby-place search answer with the places due north of the fix.
inline std::string placesAnswer(const std::vector<Place>& places) {
    std::string out = "{\"results\":[";
    for (size_t i = 0; i < places.size(); ++i) {
        char point[160];
        std::snprintf(point, sizeof point, "\"geometry\":{\"location\":{\"lat\":%.12f,\"lng\":%.12f}}",
                      northOfFix(places[i].metres), fixLongitude());
        out += (i ? "," : "") + std::string("{\"name\":\"") + places[i].name + "\",\"vicinity\":\"" +
               places[i].vicinity + "\",\"id\":\"id" + std::to_string(i) + "\",\"place_id\":\"place" +
               std::to_string(i) + "\"," + point + ",\"types\":[\"mosque\"]}";
    }
    return out + "],\"status\":\"OK\"}";
}

inline std::string answerFile(const std::string& name) {
    auto text = ve::FileUtils::instance().getString(std::string(VELMIRA_MOSQUE_ANSWERS) + "/" + name);
    EXPECT_TRUE(text.has_value()) << name;
    return text.value_or("");
}

class MosqueTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage_ = std::make_unique<testing_support::AppStage>();
        store().setBool("firstRun", false);
        store().setInteger("language", 0);
        // The hint has been seen, unless a test counts it.
        store().setInteger("mapMsgCount", 5);
        GlobalVariables::getInstance()->loadSetting();
        GlobalVariables::getInstance()->refreshLanguage();
        usePlaceSearch();
        hostFinds(kLatitudeE6, kLongitudeE6);
    }

    void TearDown() override {
        ve::Director::instance().reset();
        store().setInteger("language", 0);
        GlobalVariables::getInstance()->loadSetting();
        GlobalVariables::getInstance()->refreshLanguage();
        for (auto* k : {"service.place_search", "service.place_search_key", "service.overpass"})
            ve::Config::instance().clear(k);
        stage_.reset();
        pool_.drain();
    }

    // The searches go to the loopback server: the place-search kind, or Overpass.
    void usePlaceSearch() {
        ve::Config::instance().set("service.place_search", server.url("/"));
        ve::Config::instance().set("service.place_search_key", kKey);
        ve::Config::instance().set("service.overpass", server.url("/api/interpreter"));
    }
    void useOverpass() {
        ve::Config::instance().set("service.place_search", "");
        ve::Config::instance().set("service.overpass", server.url("/api/interpreter"));
    }
    void answerPlaces(testing_support::Route r) { server.route("/maps/api/place/search/json", std::move(r)); }
    void answerOverpass(testing_support::Route r) { server.route("/api/interpreter", std::move(r)); }

    // The host answers each position request after `delay` seconds with a fix
    // (nothing but the status when `keys` is false: the store defaults apply), or -1.
    void hostFinds(int latitudeE6, int longitudeE6, double delay = 0.3, bool keys = true) {
        host().answerWith("updateLocationJNI", [=, this](const host::RecordingHost::Call&) {
            host().after(delay, [=] {
                if (keys) {
                    host::RecordingHost::saveInteger("latitude_int", latitudeE6);
                    host::RecordingHost::saveInteger("longitude_int", longitudeE6);
                }
                host::RecordingHost::saveInteger("retrievelocationstatus", 1);
            });
            return ve::HostValue(std::string());
        });
    }
    void hostFails(double delay = 0.3) {
        host().answerWith("updateLocationJNI", [=, this](const host::RecordingHost::Call&) {
            host().after(delay, [] { host::RecordingHost::saveInteger("retrievelocationstatus", -1); });
            return ve::HostValue(std::string());
        });
    }
    void hostSilent() {
        host().answerWith("updateLocationJNI", [](const host::RecordingHost::Call&) { return ve::HostValue(std::string()); });
    }

    MasjidFinder* open() {
        ve::Director& d = ve::Director::instance();
        if (d.getRunningScene()) d.replaceScene(MasjidFinder::scene());
        else d.runWithScene(MasjidFinder::scene());
        frames(1);
        return finder();
    }
    MasjidFinder* finder() const {
        ve::Scene* s = ve::Director::instance().getRunningScene();
        return s ? dynamic_cast<MasjidFinder*>(s->getChildByTag(MasjidFinder::kLayerTag)) : nullptr;
    }
    // Opens the screen and waits until its first look-up has ended.
    MasjidFinder* openAndWait() {
        MasjidFinder* f = open();
        waitIdle();
        return f;
    }
    void waitIdle() {
        waitFor([this] { return finder() && !finder()->overlay->isVisible(); });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) ve::Director::instance().mainLoop(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void waitFor(const std::function<bool()>& done) {
        ASSERT_TRUE(testing_support::pumpUntil([&] {
            frames(1);
            return done();
        }));
    }

    ve::ui::Widget* widget(const std::string& name) const {
        MasjidFinder* f = finder();
        return f && f->layout ? f->layout->findWidget(name) : nullptr;
    }
    void tapAt(ve::Point at) {
        ve::Director& d = ve::Director::instance();
        d.queueTouches(ve::TouchPhase::Began, {{0, d.convertToUI(at)}});
        frames(1);
        d.queueTouches(ve::TouchPhase::Ended, {{0, d.convertToUI(at)}});
        frames(1);
    }
    void tap(const std::string& name) {
        ve::ui::Widget* w = widget(name);
        ASSERT_NE(w, nullptr) << name;
        ve::Size s = w->getContentSize();
        tapAt(w->convertToWorldSpace(ve::Point(s.width / 2, s.height / 2)));
    }
    void key(int code, bool ctrl = false) {
        ve::KeyEvent e;
        e.code = code;
        e.ctrl = ctrl;
        ve::Director::instance().queueKey(e);
        frames(1);
    }

    // The rows on screen, top to bottom: distance, unit, name.
    struct Row {
        std::string number, unit, name, address;
    };
    std::vector<Row> rows() const {
        std::vector<Row> out;
        MasjidFinder* f = finder();
        if (!f || !f->list->items) return out;
        for (ORV_ListViewItem* i : *f->list->items)
            if (auto* r = dynamic_cast<MasjidListItem*>(i); r && r->isVisible())
                out.push_back({r->distanceLabel->getString(), r->unitLabel->getString(), r->nameLabel->getString(),
                               r->addressLabel->getString()});
        return out;
    }
    std::vector<std::string> toasts() const { return testing_support::toastsOn(finder()); }
    size_t searches() const { return server.requests().size(); }

    ve::UserDefault& store() { return ve::UserDefault::instance(); }
    host::RecordingHost& host() { return stage_->host(); }

    testing_support::LoopbackServer server;

private:
    std::unique_ptr<testing_support::AppStage> stage_;
    ve::AutoreleasePool pool_;
};

}  // namespace mosque_test
