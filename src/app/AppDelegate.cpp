#include "app/AppDelegate.h"

#include "app/SplashScene.h"
#include "app/NamedScenes.h"
#include "app/SceneController.h"
#include "app/SettingsNotice.h"
#include "core/Theme.h"
#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/services/native_host.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_Bridge.h"
#include "orvlib/ORV_ApplicationVariable.h"
#include "prayer/EmbeddedLookups.h"
#include "prayer/FunctionDaily.h"

namespace {

// The engine's sensor switch goes to the host's bridge class: "enableAccelerometer" and
// "disableAccelerometer" with the layer's sensor selector (1 is the compass).
void connectSensorSwitch() {
    ve::Director::instance().accelerometerDispatcher().setSensorSwitch([](bool on, int sensor) {
        if (ve::NativeHost* host = ve::nativeHost())
            host->callStaticMethod(ve::hostBridgeClass(), on ? "enableAccelerometer" : "disableAccelerometer", "(I)V",
                                   {static_cast<int32_t>(sensor)});
    });
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    // The share and link texts: the name and the store page; the rest stays empty.
    ORV_ApplicationVariable* links = ORV_ApplicationVariable::getInstance();
    links->appName = "Velmira";
    links->storePageUrl = AppSettings::storePage();
    links->shareDescription.clear();
    links->shareUrl.clear();
    links->sharePictureUrl.clear();
    links->shareHashtag.clear();
    links->rateUrl.clear();
    links->facebookPageUrl.clear();
    links->twitterPageUrl.clear();

    // The default addresses of the time-zone and place-name look-ups are answered here.
    embedded_lookups::registerHandlers();
    connectSensorSwitch();
    velmira::watchSettingsSaving();

    ve::Director& director = ve::Director::instance();
    // The design area is 614 × 1024 points, stretched to the whole window.
    // The design's shape is kept: a window of another shape shows it letterboxed in the
    // screens' background colour.
    director.setDesignResolutionSize(614, 1024, ve::ResolutionPolicy::ShowAll);
    // The look from the store (the page colour included); when the desktop's scheme
    // changes while the look follows it, the screen in view is built again in the new look.
    Theme::apply();
    ORV_Bridge::getInstance()->setStoredIntegerListener([](const std::string& key, int) {
        if (key != "desktopColorScheme") return;
        const bool wasDark = Theme::isDark();
        Theme::apply();
        if (Theme::isDark() != wasDark) SceneController::getInstance()->showAgain();
    });
    director.setAnimationInterval(1.0 / 60);
    if (!startScene.empty()) {
        ve::Scene* named = velmira::createNamedScene(startScene);
        if (!named) {
            ve::log("Launch: there is no scene named '%s' (velmira --help lists them)", startScene.c_str());
            return false;
        }
        director.runWithScene(named);
        return true;
    }
    // The splash is drawn in both looks.
    Theme::enterScreen(true);
    director.runWithScene(SplashScene::scene());
    return true;
}

void AppDelegate::applicationWillTerminate() {
    // A named scene is a view to look at, not the user's application.
    if (!startScene.empty()) return;
    FunctionDaily::handOverToAlarmService();
}
