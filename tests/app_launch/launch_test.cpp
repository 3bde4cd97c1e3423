#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/SplashScene.h"
#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/services/native_host.h"
#include "host/recording_host.h"
#include "orvlib/ORV_ApplicationVariable.h"

TEST(LaunchTest, SetsDesignAreaIntervalLinksAndRunsTheSplash) {
    ve::AutoreleasePool pool;
    ve::Director& d = ve::Director::instance();
    d.reset();
    d.setDesignResolutionSize(100, 100);
    d.setAnimationInterval(0.5);
    ORV_ApplicationVariable::getInstance()->shareUrl = "left over";
    AppDelegate app;
    ve::LogCapture capture;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(d.getWinSize(), ve::Size(614, 1024));
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
    ASSERT_NE(d.getRunningScene(), nullptr);
    EXPECT_EQ(ORV_ApplicationVariable::getInstance()->appName, "Velmira");
    EXPECT_EQ(ORV_ApplicationVariable::getInstance()->shareUrl, "");
    // The splash comes first.
    d.mainLoop(1.0f / 60);
    ve::Scene* scene = d.getRunningScene();
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<SplashScene*>(scene->getChildren().front()), nullptr);
    d.reset();
}

TEST(LaunchTest, TheSensorSwitchReachesTheHostsBridgeClass) {
    ve::AutoreleasePool pool;
    ve::Director& d = ve::Director::instance();
    d.reset();
    host::RecordingHost host;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ve::Layer* layer = ve::Layer::create();
    layer->setAccelerometerEnabled(true, 1);
    layer->setAccelerometerEnabled(false, 1);
    auto on = host.callsOf("enableAccelerometer");
    auto off = host.callsOf("disableAccelerometer");
    ASSERT_EQ(on.size(), 1u);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(on[0]->className, ve::hostBridgeClass());
    EXPECT_EQ(on[0]->signature, "(I)V");
    EXPECT_EQ(std::get<int32_t>(on[0]->args.at(0)), 1);
    EXPECT_EQ(std::get<int32_t>(off[0]->args.at(0)), 1);
    d.reset();
}
