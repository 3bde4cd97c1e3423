#include "app/AppDelegate.h"

#include "app/named_scenes.h"
#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "orvlib/AppSettings.h"
#include "orvlib/ORV_ApplicationVariable.h"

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

    ve::Director& director = ve::Director::instance();
    // The design area is 614 × 1024 points, stretched to the whole window.
    director.setDesignResolutionSize(614, 1024, ve::ResolutionPolicy::ExactFit);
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
    // The splash screen is not part of the program yet: an empty scene stands in for it.
    ve::log("Launch: no splash screen yet, running an empty scene");
    director.runWithScene(ve::Scene::create());
    return true;
}
