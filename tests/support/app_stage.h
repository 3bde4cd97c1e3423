#pragma once
// The application's screens on a headless director, for scene tests: the real resources
// and layouts, a fresh store and writable folder, the clock in a chosen zone (pinned by
// the test), the shared sheet registered, the bridge and the recording host in place of
// the desktop's, and the application's settings defined. Everything is put back when the
// stage goes. Header-only: the tests that use it link the application and the host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "host/recording_host.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Bridge.h"
#include "support/settings_sandbox.h"

namespace testing_support {

class AppStage {
public:
    explicit AppStage(const char* zone = "Asia/Jakarta") : previousPaths_(ve::FileUtils::instance().searchPaths()) {
        const std::string source = ve::withTrailingSlash(VELMIRA_SOURCE_RESOURCES);
        ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, source, source + "layouts/"});
        sandbox_ = std::make_unique<SettingsSandbox>();
        EXPECT_TRUE(ve::Clock::setTimeZone(zone));
        ve::Director& d = ve::Director::instance();
        d.reset();
        d.setDesignResolutionSize(614, 1024);
        d.setFrameSize(614, 1024);
        d.setAnimationInterval(1.0 / 60);
        EXPECT_TRUE(ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist"));
        ORV_Bridge::getInstance();
        host_ = std::make_unique<host::RecordingHost>();
        AppSettings::define();
    }
    ~AppStage() {
        ve::Director::instance().reset();
        host_.reset();
        sandbox_.reset();
        ve::Clock::setTimeZone("UTC");
        ve::FileUtils::instance().setSearchPaths(previousPaths_);
    }
    AppStage(const AppStage&) = delete;
    AppStage& operator=(const AppStage&) = delete;

    host::RecordingHost& host() { return *host_; }

private:
    std::vector<std::string> previousPaths_;
    std::unique_ptr<SettingsSandbox> sandbox_;
    std::unique_ptr<host::RecordingHost> host_;
};

}  // namespace testing_support
