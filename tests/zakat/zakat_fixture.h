#pragma once
// The zakat calculator on a headless director: the real resources and layout, a fresh
// store, the clock pinned at a local time of Asia/Jakarta, the recording host, and the
// two services pointed at a loopback server (the page and quote formats) or at file://
// trees of recorded answers (the default JSON formats).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/DialogUtils.h"
#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "core/Toast.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "engine/ui/touch_group.h"
#include "host/recording_host.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Bridge.h"
#include "support/loopback_server.h"
#include "support/pump.h"
#include "support/settings_sandbox.h"
#include "support/stage_fixture.h"
#include "support/temp_dir.h"
#include "support/screen_probes.h"
#include "zakat/KalkulatorZakat.h"

namespace zakat_test {

constexpr const char* kPagePath = "/syndicated/B2C/B2Ch_Commodity_PreciousMetals.html";
constexpr const char* kQuotePath = "/d/quotes.csv";

// A commodity page whose gold row holds the value.
inline std::string page(const std::string& value) {
    return "<table><tr><td>Silver $/oz</td><td><font>16.42</font></td></tr>\n<tr><td>Gold $/oz</td><td><font "
           "color=\"#000000\">" + value + "</font></td><td><font>-3.20</font></td></tr></table>";
}

class ZakatTest : public testing_support::StageTest {
public:
    using StageTest::tap;

    void SetUp() override {
        StageTest::SetUp();
        previousPaths_ = ve::FileUtils::instance().searchPaths();
        const std::string source = ve::withTrailingSlash(VELMIRA_SOURCE_RESOURCES);
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, source, source + "layouts/"});
        sandbox_ = std::make_unique<testing_support::SettingsSandbox>();
        ASSERT_TRUE(ve::Clock::setTimeZone("Asia/Jakarta"));
        testing_support::SettingsSandbox::pinLocal("2026-03-05T10:00:00");
        ve::Director::instance().setAnimationInterval(1.0 / 60);
        ASSERT_TRUE(ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist"));
        ORV_Bridge::getInstance();
        host_ = std::make_unique<host::RecordingHost>();
        AppSettings::define();
        store().setBool("firstRun", false);
        store().setInteger("language", 1);  // English captions
        GlobalVariables::getInstance()->loadSetting();
        usePageAndQuote();
        server.route(kPagePath, testing_support::Route(200, page("1234.5")));
        server.route(kQuotePath, testing_support::Route(200, "\"USDIDR=X\",15000,\"3/5/2026\",\"10:00am\"\r\n"));
    }

    void TearDown() override {
        StageTest::TearDown();
        for (const char* name : {"service.gold_price", "service.gold_price_format", "service.quote", "service.quote_format"})
            ve::Config::instance().clear(name);
        host_.reset();
        sandbox_.reset();
        ve::Clock::setTimeZone("UTC");
        ve::FileUtils::instance().setSearchPaths(previousPaths_);
    }

    // The described formats, both answered by the loopback server.
    void usePageAndQuote() {
        ve::Config::instance().set("service.gold_price", server.url(""));
        ve::Config::instance().set("service.gold_price_format", "page");
        ve::Config::instance().set("service.quote", server.url(""));
        ve::Config::instance().set("service.quote_format", "csv");
    }
    // The default JSON formats from file:// trees: gold-api's /price/XAU and
    // open.er-api's /v6/latest/USD (an empty text leaves that answer out).
    void useJsonFiles(const std::string& goldBody, const std::string& ratesBody) {
        namespace fs = std::filesystem;
        const std::string root = files_.path();
        fs::create_directories(root + "gold/price");
        fs::create_directories(root + "rates/v6/latest");
        fs::remove(root + "gold/price/XAU");
        fs::remove(root + "rates/v6/latest/USD");
        if (!goldBody.empty()) std::ofstream(root + "gold/price/XAU") << goldBody;
        if (!ratesBody.empty()) std::ofstream(root + "rates/v6/latest/USD") << ratesBody;
        ve::Config::instance().set("service.gold_price", "file://" + root + "gold");
        ve::Config::instance().set("service.gold_price_format", "json");
        ve::Config::instance().set("service.quote", "file://" + root + "rates");
        ve::Config::instance().set("service.quote_format", "json");
    }
    static std::string recorded(const std::string& name) {
        std::ifstream in(std::string(VELMIRA_ZAKAT_ANSWERS) + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ve::UserDefault& store() { return ve::UserDefault::instance(); }

    // A new calculator entering the stage (its fetch starts), and its end.
    KalkulatorZakat* start() {
        ve::Director::instance().replaceScene(KalkulatorZakat::scene());
        frames(1);
        return calculator();
    }
    KalkulatorZakat* startAndWait() {
        KalkulatorZakat* z = start();
        settle();
        return z;
    }
    KalkulatorZakat* calculator() const {
        ve::Scene* s = ve::Director::instance().getRunningScene();
        return s ? dynamic_cast<KalkulatorZakat*>(s->getChildByTag(KalkulatorZakat::kLayerTag)) : nullptr;
    }
    // Until the fetch has ended.
    void settle() {
        ASSERT_TRUE(testing_support::pumpUntil([&] {
            frames(1);
            return calculator() && !calculator()->busy;
        }));
        frames(2);
    }

    ve::ui::Widget* widget(const std::string& name) const {
        KalkulatorZakat* z = calculator();
        return z && z->layout ? z->layout->findWidget(name) : nullptr;
    }
    std::string textOf(const std::string& name) const { return testing_support::textOf(widget(name), name); }
    ve::ui::TextField* goldField() const { return dynamic_cast<ve::ui::TextField*>(widget("TextField_EmasRupiah")); }

    // A tap on the centre of a widget of the layout.
    void tap(const std::string& name) {
        ve::ui::Widget* w = widget(name);
        ASSERT_NE(w, nullptr) << name;
        ve::Size s = w->getContentSize();
        tap(w->convertToWorldSpace(ve::Point(s.width / 2, s.height / 2)));
    }
    void type(const std::string& text) {
        ve::Director::instance().queueText(text);
        frames(1);
    }
    void back() {
        ve::Director::instance().queueBack();
        frames(1);
    }
    std::vector<std::string> toasts() const { return testing_support::toastsOn(calculator()); }
    // Paths (and queries) the loopback server was asked for.
    std::vector<std::string> requests() const { return server.requests(); }

    testing_support::LoopbackServer server;

private:
    std::vector<std::string> previousPaths_;
    std::unique_ptr<testing_support::SettingsSandbox> sandbox_;
    std::unique_ptr<host::RecordingHost> host_;
    testing_support::TempDir files_;
};

}  // namespace zakat_test
