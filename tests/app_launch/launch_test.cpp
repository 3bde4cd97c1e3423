#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "orvlib/ORV_ApplicationVariable.h"

TEST(LaunchTest, SetsDesignAreaIntervalLinksAndRunsAScene) {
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
    EXPECT_TRUE(capture.contains("empty scene"));
    d.reset();
}
