#include "app/NamedScenes.h"

#include "app/gallery/WidgetGallery.h"
#include "core/GlobalVariables.h"
#include "engine/render/sprite_frame.h"
#include "zakat/KalkulatorZakat.h"

namespace velmira {

const std::vector<NamedScene>& namedScenes() {
    static const std::vector<NamedScene> scenes = {
        {"widgets", "the lists, the pager, a dialog, a toast and a list dialog", &WidgetGallery::scene},
        {"zakat", "the zakat calculator, fetching its prices on entry",
         []() -> ve::Scene* {
             // As the home screen leaves them: the settings read, the shared sheet loaded.
             GlobalVariables::getInstance()->loadSetting();
             ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist");
             return KalkulatorZakat::scene();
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
