#include "app/NamedScenes.h"

#include "app/gallery/WidgetGallery.h"
#include "quran/ReadQuranScene.h"
#include "cards/KartuUcapan.h"
#include "collections/KD_SceneMenu.h"
#include "core/GlobalVariables.h"
#include "engine/render/sprite_frame.h"
#include "mosque/MasjidFinder.h"
#include "zakat/KalkulatorZakat.h"

namespace velmira {

namespace {
// A collection's menu as the home screen's button opens it.
ve::Scene* collectionMenu(int kind) {
    GlobalVariables::getInstance()->loadSetting();
    ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
    GlobalVariables::getInstance()->contentKind = kind;
    return KD_SceneMenu::scene();
}
}  // namespace

const std::vector<NamedScene>& namedScenes() {
    static const std::vector<NamedScene> scenes = {
        {"widgets", "the lists, the pager, a dialog, a toast and a list dialog", &WidgetGallery::scene},
        {"quran", "the Quran reader on its surah menu", &ReadQuranScene::scene},
        {"mosque", "the mosque finder", &MasjidFinder::launchScene},
        {"zakat", "the zakat calculator, fetching its prices on entry",
         []() -> ve::Scene* {
             // As the home screen leaves them: the settings read, the shared sheet loaded.
             GlobalVariables::getInstance()->loadSetting();
             ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
             return KalkulatorZakat::scene();
         }},
        {"doa", "the menu of the daily prayers", [] { return collectionMenu(0); }},
        {"hadith", "the menu of the forty hadith", [] { return collectionMenu(1); }},
        {"asma", "the menu of the names of God", [] { return collectionMenu(2); }},
        {"cards", "the greeting-card maker",
         []() -> ve::Scene* {
             GlobalVariables::getInstance()->loadSetting();
             ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
             return KartuUcapan::scene();
         }},
    };
    return scenes;
}

ve::Scene* createNamedScene(const std::string& name) {
    for (const auto& s : namedScenes())
        if (name == s.name) return s.create();
    return nullptr;
}

}  // namespace velmira
