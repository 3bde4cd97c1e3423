#pragma once
// A feature screen on a headless director: the real resources and layouts with the
// shared sheet registered, a fresh store in a temporary folder, the clock pinned at a
// local time of Asia/Jakarta (it moves 1/60 s with every frame), and the recording host
// in place of the desktop's. Touches are given in design points, keys as the window
// sends them. Link velmira_app and velmira_host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GlobalVariables.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "engine/ui/widget.h"
#include "host/recording_host.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Bridge.h"
#include "support/settings_sandbox.h"

namespace testing_support {

class ScreenTest : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60;

protected:
    void SetUp() override {
        previousPaths_ = ve::FileUtils::instance().searchPaths();
        const std::string source = ve::withTrailingSlash(VELMIRA_SOURCE_RESOURCES);
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, source, source + "layouts/"});
        sandbox_ = std::make_unique<SettingsSandbox>();
        ASSERT_TRUE(ve::Clock::setTimeZone("Asia/Jakarta"));
        ve::Director& d = ve::Director::instance();
        d.reset();
        d.setDesignResolutionSize(614, 1024);
        d.setFrameSize(614, 1024);
        d.setAnimationInterval(1.0 / 60);
        ASSERT_TRUE(ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist"));
        ORV_Bridge::getInstance();
        host_ = std::make_unique<host::RecordingHost>();
        AppSettings::define();
        store().setBool("firstRun", false);
        store().setInteger("language", 0);
    }

    void TearDown() override {
        ve::Director::instance().reset();
        host_.reset();
        sandbox_.reset();
        ve::Clock::setTimeZone("UTC");
        ve::FileUtils::instance().setSearchPaths(previousPaths_);
        pool_.drain();
    }

    ve::UserDefault& store() { return ve::UserDefault::instance(); }
    host::RecordingHost& host() { return *host_; }
    GlobalVariables* settings() { return GlobalVariables::getInstance(); }

    // Pins the clock, reloads the settings and the strings of their language from the
    // store, and runs a new scene holding a new layer.
    template <class L>
    L* start(const std::string& localTime, L* (*create)()) {
        SettingsSandbox::pinLocal(localTime);
        settings()->loadSetting();
        settings()->refreshLanguage();
        ve::Scene* s = ve::Scene::create();
        L* layer = create();
        s->addChild(layer);
        ve::Director& d = ve::Director::instance();
        if (d.getRunningScene()) d.replaceScene(s);
        else d.runWithScene(s);
        frames(1);
        return layer;
    }
    // The running scene's first child of type L, or null.
    template <class L>
    L* running() const {
        ve::Scene* s = ve::Director::instance().getRunningScene();
        if (!s) return nullptr;
        for (ve::Node* n : s->getChildren())
            if (auto* l = dynamic_cast<L*>(n)) return l;
        return nullptr;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) ve::Director::instance().mainLoop(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    void touch(ve::TouchPhase phase, ve::Point at) {
        ve::Director& d = ve::Director::instance();
        d.queueTouches(phase, {{0, d.convertToUI(at)}});
        frames(1);
    }
    void tapAt(ve::Point at) {
        touch(ve::TouchPhase::Began, at);
        touch(ve::TouchPhase::Ended, at);
    }
    static ve::Point centreOf(const ve::Node* n) {
        const ve::Size s = n->getContentSize();
        return n->convertToWorldSpace(ve::Point(s.width / 2, s.height / 2));
    }
    void tap(const ve::Node* n) {
        ASSERT_NE(n, nullptr);
        tapAt(centreOf(n));
    }
    // A one-finger drag: down, two moves, up.
    void swipe(ve::Point from, ve::Point to) {
        touch(ve::TouchPhase::Began, from);
        touch(ve::TouchPhase::Moved, (from + to) * 0.5f);
        touch(ve::TouchPhase::Moved, to);
        touch(ve::TouchPhase::Ended, to);
    }
    void back() {
        ve::Director::instance().queueBack();
        frames(1);
    }
    // A desktop key going down (or repeating while held), and going up.
    void keyDown(ve::KeyCode key, bool repeat = false) {
        ve::Director::instance().queueKey(key, false, repeat ? ve::KeyPhase::Repeated : ve::KeyPhase::Pressed);
        frames(1);
    }
    void keyUp(ve::KeyCode key) {
        ve::Director::instance().queueKey(key, false, ve::KeyPhase::Released);
        frames(1);
    }
    void key(ve::KeyCode k) {
        keyDown(k);
        keyUp(k);
    }

private:
    std::vector<std::string> previousPaths_;
    std::unique_ptr<SettingsSandbox> sandbox_;
    std::unique_ptr<host::RecordingHost> host_;
    ve::AutoreleasePool pool_;
};

}  // namespace testing_support
