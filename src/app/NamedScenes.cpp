#include "app/NamedScenes.h"

#include "app/gallery/WidgetGallery.h"
#include "calendar/KalenderHijriah.h"
#include "cards/KartuUcapan.h"
#include "collections/KD_SceneMenu.h"
#include "core/GlobalVariables.h"
#include "core/Theme.h"
#include "engine/render/sprite_frame.h"
#include "mosque/MasjidFinder.h"
#include "quran/ReadQuranScene.h"
#include "tasbih/TasbihCounter.h"
#include "timetable/TimetableScene.h"
#include "zakat/KalkulatorZakat.h"

namespace velmira {

namespace {
// A feature screen's start as the home screen leaves it: the settings read, the shared
// sheet loaded.
void asTheHomeScreenLeavesThem() {
    GlobalVariables::getInstance()->loadSetting();
    ve::SpriteFrameCache::instance().addSpriteFramesWithFile(Theme::sheet("DavazuRiruve0.plist"));
}

// A collection's menu as the home screen's button opens it.
ve::Scene* collectionMenu(int kind) {
    asTheHomeScreenLeavesThem();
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
             asTheHomeScreenLeavesThem();
             return KalkulatorZakat::scene();
         }},
        {"calendar", "the Hijri calendar on today's month",
         []() -> ve::Scene* {
             asTheHomeScreenLeavesThem();
             return KalenderHijriah::scene();
         }},
        {"timetable", "the prayer timetable of today's month (in Ramadan, the Ramadan)",
         []() -> ve::Scene* {
             asTheHomeScreenLeavesThem();
             return TimetableScene::scene();
         }},
        {"tasbih", "the tasbih counter",
         []() -> ve::Scene* {
             asTheHomeScreenLeavesThem();
             return TasbihCounter::scene();
         }},
        {"doa", "the menu of the daily prayers", [] { return collectionMenu(0); }},
        {"hadith", "the menu of the forty hadith", [] { return collectionMenu(1); }},
        {"asma", "the menu of the names of God", [] { return collectionMenu(2); }},
        {"cards", "the greeting-card maker",
         []() -> ve::Scene* {
             asTheHomeScreenLeavesThem();
             return KartuUcapan::scene();
         }},
    };
    return scenes;
}

ve::Scene* createNamedScene(const std::string& name) {
    // The scenes drawn in the dark look as well as the light one.
    static const char* const inBothLooks[] = {"widgets", "quran", "tasbih", "calendar", "doa", "hadith", "asma", "mosque", "zakat"};
    bool both = false;
    for (const char* n : inBothLooks) both = both || name == n;
    for (const auto& s : namedScenes())
        if (name == s.name) {
            Theme::enterScreen(both);
            return s.create();
        }
    return nullptr;
}

}  // namespace velmira
