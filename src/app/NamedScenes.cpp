#include "app/NamedScenes.h"

#include "app/gallery/WidgetGallery.h"
#include "calendar/KalenderHijriah.h"
#include "cards/KartuUcapan.h"
#include "core/GlobalVariables.h"
#include "engine/render/sprite_frame.h"
#include "mosque/MasjidFinder.h"
#include "tasbih/TasbihCounter.h"
#include "zakat/KalkulatorZakat.h"

namespace velmira {

namespace {
// A feature screen's start as the home screen leaves it: the settings read, the shared
// sheet loaded.
void asTheHomeScreenLeavesThem() {
    GlobalVariables::getInstance()->loadSetting();
    ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
}
}  // namespace

const std::vector<NamedScene>& namedScenes() {
    static const std::vector<NamedScene> scenes = {
        {"widgets", "the lists, the pager, a dialog, a toast and a list dialog", &WidgetGallery::scene},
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
        {"tasbih", "the tasbih counter",
         []() -> ve::Scene* {
             asTheHomeScreenLeavesThem();
             return TasbihCounter::scene();
         }},
        {"cards", "the greeting-card maker",
         []() -> ve::Scene* {
             asTheHomeScreenLeavesThem();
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
