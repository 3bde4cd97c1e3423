#include "app/SceneController.h"

#include "cards/KartuUcapan.h"
#include "collections/KD_SceneMenu.h"
#include "core/GlobalVariables.h"
#include "engine/scene/director.h"
#include "mosque/MasjidFinder.h"
#include "prayer/MainScene.h"
#include "quran/ReadQuranScene.h"
#include "zakat/KalkulatorZakat.h"

SceneController* SceneController::getInstance() {
    static SceneController* instance = new SceneController();
    return instance;
}

void SceneController::showDavazuRiruveScene() {
    // The advertising client would prepare its offers here; this application has none.
    ve::Director::instance().replaceScene(MainScene::scene());
}

void SceneController::showQuranScene() { ve::Director::instance().replaceScene(ReadQuranScene::scene()); }
void SceneController::showGiftCardScene() { ve::Director::instance().replaceScene(KartuUcapan::scene()); }
void SceneController::showMasjidScene() { ve::Director::instance().replaceScene(MasjidFinder::scene()); }
void SceneController::showKalkulatorScene() { ve::Director::instance().replaceScene(KalkulatorZakat::scene()); }

// The menu shows the collection `contentKind` names.
void SceneController::showDoaScene() {
    GlobalVariables::getInstance()->contentKind = 0;
    ve::Director::instance().replaceScene(KD_SceneMenu::scene());
}

void SceneController::showHadithScene() {
    GlobalVariables::getInstance()->contentKind = 1;
    ve::Director::instance().replaceScene(KD_SceneMenu::scene());
}

void SceneController::showAsmaScene() {
    GlobalVariables::getInstance()->contentKind = 2;
    ve::Director::instance().replaceScene(KD_SceneMenu::scene());
}
