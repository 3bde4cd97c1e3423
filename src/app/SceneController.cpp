#include "app/SceneController.h"

#include "calendar/KalenderHijriah.h"
#include "cards/KartuUcapan.h"
#include "collections/KD_SceneMenu.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/scene/director.h"
#include "mosque/MasjidFinder.h"
#include "home/MainScene.h"
#include "tasbih/TasbihCounter.h"
#include "quran/ReadQuranScene.h"
#include "zakat/KalkulatorZakat.h"
#include "timetable/TimetableScene.h"

SceneController* SceneController::getInstance() {
    static SceneController* instance = new SceneController();
    return instance;
}

void SceneController::showDavazuRiruveScene() {
    last_ = &SceneController::showDavazuRiruveScene;
    Theme::enterScreen(true);
    // The advertising client would prepare its offers here; this application has none.
    ve::Director::instance().replaceScene(MainScene::scene());
}

void SceneController::showDavazuRiruveSettings() {
    last_ = &SceneController::showDavazuRiruveSettings;
    Theme::enterScreen(true);
    ve::Director::instance().replaceScene(MainScene::sceneWithSettingsOpen());
}

void SceneController::showKalenderScene() {
    last_ = &SceneController::showKalenderScene;
    Theme::enterScreen(true);
    ve::Director::instance().replaceScene(KalenderHijriah::scene());
}

void SceneController::showTimetableScene() {
    last_ = &SceneController::showTimetableScene;
    Theme::enterScreen(false);
    ve::Director::instance().replaceScene(TimetableScene::scene());
}

void SceneController::showTasbihScene() {
    last_ = &SceneController::showTasbihScene;
    Theme::enterScreen(true);
    ve::Director::instance().replaceScene(TasbihCounter::scene());
}

void SceneController::showQuranScene() {
    last_ = &SceneController::showQuranScene;
    Theme::enterScreen(true);
    ve::Director::instance().replaceScene(ReadQuranScene::scene());
}

void SceneController::showGiftCardScene() {
    last_ = &SceneController::showGiftCardScene;
    Theme::enterScreen(false);
    ve::Director::instance().replaceScene(KartuUcapan::scene());
}

void SceneController::showMasjidScene() {
    last_ = &SceneController::showMasjidScene;
    Theme::enterScreen(true);
    ve::Director::instance().replaceScene(MasjidFinder::scene());
}

void SceneController::showKalkulatorScene() {
    last_ = &SceneController::showKalkulatorScene;
    Theme::enterScreen(true);
    ve::Director::instance().replaceScene(KalkulatorZakat::scene());
}

namespace {
// The menu shows the collection `contentKind` names.
void showCollectionMenu(int kind) {
    Theme::enterScreen(true);
    GlobalVariables::getInstance()->contentKind = kind;
    ve::Director::instance().replaceScene(KD_SceneMenu::scene());
}
}  // namespace

void SceneController::showDoaScene() {
    last_ = &SceneController::showDoaScene;
    showCollectionMenu(0);
}

void SceneController::showHadithScene() {
    last_ = &SceneController::showHadithScene;
    showCollectionMenu(1);
}

void SceneController::showAsmaScene() {
    last_ = &SceneController::showAsmaScene;
    showCollectionMenu(2);
}

void SceneController::showAgain() {
    if (last_) (this->*last_)();
}
