#include "app/SceneController.h"

#include "calendar/KalenderHijriah.h"
#include "cards/KartuUcapan.h"
#include "collections/KD_SceneMenu.h"
#include "core/GlobalVariables.h"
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
    // The advertising client would prepare its offers here; this application has none.
    ve::Director::instance().replaceScene(MainScene::scene());
}

void SceneController::showKalenderScene() { ve::Director::instance().replaceScene(KalenderHijriah::scene()); }

void SceneController::showTimetableScene() { ve::Director::instance().replaceScene(TimetableScene::scene()); }

void SceneController::showTasbihScene() { ve::Director::instance().replaceScene(TasbihCounter::scene()); }

void SceneController::showQuranScene() { ve::Director::instance().replaceScene(ReadQuranScene::scene()); }
void SceneController::showGiftCardScene() { ve::Director::instance().replaceScene(KartuUcapan::scene()); }
void SceneController::showMasjidScene() { ve::Director::instance().replaceScene(MasjidFinder::scene()); }
void SceneController::showKalkulatorScene() { ve::Director::instance().replaceScene(KalkulatorZakat::scene()); }

namespace {
// The menu shows the collection `contentKind` names.
void showCollectionMenu(int kind) {
    GlobalVariables::getInstance()->contentKind = kind;
    ve::Director::instance().replaceScene(KD_SceneMenu::scene());
}
}  // namespace

void SceneController::showDoaScene() { showCollectionMenu(0); }
void SceneController::showHadithScene() { showCollectionMenu(1); }
void SceneController::showAsmaScene() { showCollectionMenu(2); }
