#include "quran/RenderAyahCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "collections/KD_GlobalVariables.h"
#include "core/CommandOptions.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/services/file_utils.h"
#include "quran/AyatView.h"
#include "quran/QuranGenerator.h"
#include "quran/QuranVariable.h"

namespace velmira {

int runRenderAyahCommand(const std::vector<std::string>& given) {
    quietLogForCommand();
    std::vector<std::string> args = given;
    static const char* const kKnown[] = {"--surah", "--ayah", "--zoom", "--set", "--width", "--resource"};
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i].rfind("--", 0) != 0) continue;
        if (std::find(std::begin(kKnown), std::end(kKnown), args[i]) == std::end(kKnown))
            return commandError("render-ayah", "unknown option " + args[i]);
        ++i;  // its value
    }
    if (args.empty() || args.back().rfind("--", 0) == 0 || args.size() % 2 == 0) {
        std::fprintf(stderr, "velmira render-ayah: give --surah S --ayah A [--zoom Z] [--set 0|1] [--width W] OUT.png\n"
                             "                     or --resource chapsDoa/….res|chapsHadith/….res [--zoom Z] [--width W] OUT.png\n");
        return 2;
    }
    std::string out = args.back();
    args.pop_back();
    std::string error;
    auto options = CommandOptions::parse(args, {"surah", "ayah", "zoom", "set", "width", "resource"}, error);
    std::optional<int> surah, ayah, set;
    std::optional<double> zoom, width;
    // A collection resource: its first line, as the collections' detail screen draws it.
    const std::string resource = options ? (options->has("resource") ? options->get("resource") : std::string()) : "";
    if (options && !resource.empty()) {
        zoom = options->number("zoom", 0.25, 4, error);
        if (error.empty()) width = options->number("width", 100, 4096, error);
    } else if (options) {
        surah = options->integer("surah", 1, 114, error);
        if (error.empty()) set = options->integer("set", 0, 1, error);
        if (error.empty()) zoom = options->number("zoom", 0.25, 4, error);
        if (error.empty()) width = options->number("width", 100, 4096, error);
        if (error.empty() && !surah) error = "--surah is needed";
    }
    QuranVariable* qv = error.empty() ? QuranVariable::getInstance() : nullptr;
    if (qv && resource.empty()) {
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
            const bool there = !ve::FileUtils::instance().fullPathForFilename(sheet).empty();
            std::fprintf(stderr, there ? "velmira render-ayah: %s is damaged\n"
                                       : "velmira render-ayah: cannot find %s (build the resources first)\n",
                         sheet);
            return 1;
        }
    }
    AyatList ayahs;
    NewAyat* a = nullptr;
    if (!resource.empty()) {
        ayahs = KD_GlobalVariables::getInstance()->generateArabicBrutal(resource);
        if (ayahs.empty()) {
            std::fprintf(stderr, "velmira render-ayah: %s holds no line (build the resources first)\n", resource.c_str());
            return 1;
        }
        a = ayahs.front().get();
    } else {
        ayahs = QuranGenerator::getInstance()->generateSurah(*surah);
        if (int(ayahs.size()) < *ayah) {
            std::fprintf(stderr, "velmira render-ayah: surah %d has no ayah %d in its glyph stream\n", *surah, *ayah);
            return 1;
        }
        a = ayahs[*ayah - 1].get();
        a->isSajdah = qv->isAyatSajdah(*surah, *ayah);
    }

    ve::RefPtr<AyatView> view = AyatView::create();
    view->setWidth(float(width.value_or(resource.empty() ? 614 : 594)));
    view->zoom = qv->arabicZoom;
    view->ornamentVisible = resource.empty();
    view->setAyat(a);
    view->generateAyatINA2();

    int w = int(std::lround(view->width)), h = int(std::ceil(view->getHeight()));
    ve::SoftwareRenderer renderer(w, h);
    renderer.clear(ve::Color4B(253, 249, 237));
    // The view's top-left corner at the picture's top-left: y upward becomes rows downward.
    ve::AffineTransform toPixels{1, 0, 0, -1, 0, 0};
    view->visit(renderer, toPixels, 255);
    if (view->glyphSprites->count() == 0) {
        std::fprintf(stderr, "velmira render-ayah: the glyph stream gave nothing to draw for %s\n",
                     resource.empty() ? (std::to_string(*surah) + ":" + std::to_string(*ayah)).c_str()
                                      : resource.c_str());
        return 1;
    }
    if (!renderer.frame().savePng(out, &error)) {
        std::fprintf(stderr, "velmira render-ayah: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %s, %d x %d, %zu glyph sprites\n", out.c_str(),
                resource.empty() ? (std::to_string(*surah) + ":" + std::to_string(*ayah)).c_str() : resource.c_str(), w, h,
                view->glyphSprites->count());
    return 0;
}

}  // namespace velmira
