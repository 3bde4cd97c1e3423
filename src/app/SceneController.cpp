#include "app/SceneController.h"

#include "calendar/KalenderHijriah.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "prayer/MainScene.h"
#include "tasbih/TasbihCounter.h"
#include "zakat/KalkulatorZakat.h"

SceneController* SceneController::getInstance() {
    static SceneController* instance = new SceneController();
    return instance;
}

void SceneController::showDavazuRiruveScene() {
    // The advertising client would prepare its offers here; this application has none.
    ve::Director::instance().replaceScene(MainScene::scene());
}

void SceneController::showKalenderScene() {
    ve::Scene* s = ve::Scene::create();
    s->addChild(KalenderHijriah::create());
    ve::Director::instance().replaceScene(s);
}

void SceneController::showTasbihScene() {
    ve::Scene* s = ve::Scene::create();
    s->addChild(TasbihCounter::create());
    ve::Director::instance().replaceScene(s);
}

void SceneController::showKalkulatorScene() { ve::Director::instance().replaceScene(KalkulatorZakat::scene()); }
