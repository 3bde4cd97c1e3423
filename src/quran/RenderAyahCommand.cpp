#include "quran/RenderAyahCommand.h"

#include <cmath>
#include <cstdio>

#include "core/CommandOptions.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite_frame.h"
#include "quran/AyatView.h"
#include "quran/QuranGenerator.h"
#include "quran/QuranVariable.h"

namespace velmira {

int runRenderAyahCommand(const std::vector<std::string>& given) {
    std::vector<std::string> args = given;
    if (args.empty() || args.back().rfind("--", 0) == 0 || args.size() % 2 == 0) {
        std::fprintf(stderr, "velmira render-ayah: give --surah S --ayah A [--zoom Z] [--set 0|1] [--width W] OUT.png\n");
        return 2;
    }
    std::string out = args.back();
    args.pop_back();
    std::string error;
    auto options = CommandOptions::parse(args, {"surah", "ayah", "zoom", "set", "width"}, error);
    std::optional<int> surah, ayah, set;
    std::optional<double> zoom, width;
    if (options) {
        surah = options->integer("surah", 1, 114, error);
        if (error.empty()) set = options->integer("set", 0, 1, error);
        if (error.empty()) zoom = options->number("zoom", 0.25, 4, error);
        if (error.empty()) width = options->number("width", 100, 4096, error);
        if (error.empty() && !surah) error = "--surah is needed";
    }
    QuranVariable* qv = error.empty() ? QuranVariable::getInstance() : nullptr;
    if (qv) {
        int count = qv->getSurah(*surah)->ayahCount;
        ayah = options->integer("ayah", 1, count, error);
        if (error.empty() && !ayah) error = "--ayah is needed";
    }
    if (!error.empty()) {
        std::fprintf(stderr, "velmira render-ayah: %s\n", error.c_str());
        return 2;
    }
    ve::AutoreleasePool pool;
    qv->mushafStyle = set.value_or(0);
    qv->arabicZoom = float(zoom.value_or(qv->arabicZoom));
    for (const char* sheet : {"glyphspacker.plist", "ReadQuranImage.plist"}) {
        if (!ve::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet)) {
            std::fprintf(stderr, "velmira render-ayah: cannot load %s (build the resources first)\n", sheet);
            return 1;
        }
    }
    AyatList ayahs = QuranGenerator::getInstance()->generateSurah(*surah);
    if (int(ayahs.size()) < *ayah) {
        std::fprintf(stderr, "velmira render-ayah: surah %d has no ayah %d in its glyph stream\n", *surah, *ayah);
        return 1;
    }
    NewAyat* a = ayahs[*ayah - 1].get();
    a->isSajdah = qv->isAyatSajdah(*surah, *ayah);

    ve::RefPtr<AyatView> view = AyatView::create();
    view->setWidth(float(width.value_or(614)));
    view->zoom = qv->arabicZoom;
    view->setAyat(a);
    view->generateAyatINA2();

    int w = int(std::lround(view->width)), h = int(std::ceil(view->getHeight()));
    ve::SoftwareRenderer renderer(w, h);
    renderer.clear(ve::Color4B(253, 249, 237));
    // The view's top-left corner at the picture's top-left: y upward becomes rows downward.
    ve::AffineTransform toPixels{1, 0, 0, -1, 0, 0};
    view->visit(renderer, toPixels, 255);
    if (!renderer.frame().savePng(out, &error)) {
        std::fprintf(stderr, "velmira render-ayah: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d:%d, %d x %d, %zu glyph sprites\n", out.c_str(), *surah, *ayah, w, h, view->glyphSprites->count());
    return 0;
}

}  // namespace velmira
