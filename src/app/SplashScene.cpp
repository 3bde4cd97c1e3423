#include "app/SplashScene.h"

#include "app/SceneController.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/base/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/scene/director.h"
#include "engine/services/user_default.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/text.h"
#include "quran/QuranVariable.h"

ve::Scene* SplashScene::scene() {
    ve::Scene* s = ve::Scene::create();
    s->addChild(SplashScene::create());
    return s;
}

// The splash's own pictures: each image of the layout and its picture's name without ".png".
const std::vector<std::pair<std::string, std::string>>& SplashScene::pictures() {
    static const std::vector<std::pair<std::string, std::string>> list = [] {
        std::vector<std::pair<std::string, std::string>> l;
        for (int i = 1; i <= 8; ++i) l.emplace_back("logo" + std::to_string(i), "logo" + std::to_string(i));
        l.emplace_back("wordmark", "muslimfont");
        return l;
    }();
    return list;
}

SplashScene* SplashScene::create() { return ve::makeAutoreleased<SplashScene>(); }

SplashScene::SplashScene() {
    // The settings object loads the stored settings and the string tables.
    GlobalVariables* settings = GlobalVariables::getInstance();
    layout_ = ve::ui::loadLayout("LoadingScene.json");
    if (layout_) {
        addChild(layout_);
        if (auto* title = layout_->find<ve::ui::Text>("judul_label")) {
            title->setFontName("Arial");
            title->setString(settings->getString("app_name"));
        }
        // The dark look's emblem and wordmark are drawn for the dark page.
        if (Theme::isDark())
            for (const auto& [widget, picture] : pictures())
                if (auto* image = layout_->find<ve::ui::ImageView>(widget)) image->loadTexture(picture + "-dark.png", ve::ui::TextureSource::File);
    }
    texturesToLoad = {Theme::sheetPicture("DavazuRiruve0.plist")};
    nextTexture = 0;
    texturesLoaded = false;
    elapsed = 0;
    loadTextures(nullptr);
    scheduleUpdate();
}

SplashScene::~SplashScene() {
    // The splash's own pictures are not needed again.
    ve::TextureCache& cache = ve::TextureCache::instance();
    for (const auto& [widget, picture] : pictures())
        for (const char* look : {".png", "-dark.png"}) cache.removeTextureForKey(picture + look);
}

void SplashScene::onEnter() {
    ORV_ParentLayer::onEnter();
    ve::Director::instance().keyboardDispatcher().addDelegate(this);
    if (layout_) layout_->playAnimation("OpeningScene");
}

void SplashScene::onExit() {
    ve::Director::instance().keyboardDispatcher().removeDelegate(this);
    ORV_ParentLayer::onExit();
}

bool SplashScene::onKeyEvent(const ve::KeyEvent& e) {
    if (!e.down()) return false;
    waitEnded = true;
    return e.code != ve::key::Escape;  // the back key stays the back key's
}

void SplashScene::onTouchesEnded(const ve::TouchList& touches) {
    ORV_ParentLayer::onTouchesEnded(touches);
    waitEnded = true;
}

void SplashScene::loadTextures(ve::Texture* /*loaded*/) {
    if (nextTexture < texturesToLoad.size()) {
        const std::string file = texturesToLoad[nextTexture++];
        ve::RefPtr<SplashScene> self(this);
        ve::TextureCache::instance().addImageAsync(file, [self](ve::Texture* t) { self->loadTextures(t); });
    } else {
        texturesLoaded = true;
    }
}

void SplashScene::update(float dt) {
    elapsed += dt;
    if ((elapsed < kMinimumSeconds && !waitEnded) || !texturesLoaded) return;
    unscheduleUpdate();
    handOver();
}

void SplashScene::handOver() {
    GlobalVariables::getInstance();
    ve::SpriteFrameCache::instance().addSpriteFramesWithFile(Theme::sheet("DavazuRiruve0.plist"));

    ve::UserDefault& store = ve::UserDefault::instance();
    int widget = store.getInteger("selectedWidget", -1);
    ve::log("SELECTED WIDGET : %d", widget);
    QuranVariable* reader = QuranVariable::getInstance();
    if (widget == -1) {
        reader->openedFromWidget = false;
        reader->launchWidgetId = -1;
        ve::log("fromWidget = false");
        SceneController::getInstance()->showDavazuRiruveScene();
        return;
    }
    // A start from one of the host's widgets is consumed once.
    store.setInteger("selectedWidget", -1);
    store.flush();
    reader->openedFromWidget = true;
    if (widget == 0) {
        // The last-read widget: the reader opens at the last-read ayah.
        reader->launchWidgetId = 0;
        reader->currentSurah = store.getInteger("lastsurah", 1);
        reader->currentAyah = store.getInteger("lastayyah", 1);
        SceneController::getInstance()->showQuranScene();
        return;
    }
    if (widget != 1 && widget != 2) {
        reader->openedFromWidget = false;
        reader->launchWidgetId = -1;
    }
    // Widgets 1 and 2 select no screen of their own: the home screen opens, so that a
    // start from them does not end on the splash.
    SceneController::getInstance()->showDavazuRiruveScene();
}
