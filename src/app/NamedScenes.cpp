#include "app/NamedScenes.h"

#include "app/gallery/WidgetGallery.h"
#include "quran/ReadQuranScene.h"

namespace velmira {

const std::vector<NamedScene>& namedScenes() {
    static const std::vector<NamedScene> scenes = {
        {"widgets", "the lists, the pager, a dialog, a toast and a list dialog", &WidgetGallery::scene},
        {"quran", "the Quran reader on its surah menu", &ReadQuranScene::scene},
    };
    return scenes;
}

ve::Scene* createNamedScene(const std::string& name) {
    for (const auto& s : namedScenes())
        if (name == s.name) return s.create();
    return nullptr;
}

}  // namespace velmira
