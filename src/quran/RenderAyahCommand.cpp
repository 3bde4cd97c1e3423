#include "quran/RenderAyahCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CommandOptions.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite_frame.h"
#include "engine/services/file_utils.h"
#include "quran/AyatView.h"
#include "quran/QuranGenerator.h"
#include "quran/QuranVariable.h"

namespace velmira {

std::optional<RenderAyahRequest> readRenderAyahRequest(const std::vector<std::string>& given, int& status) {
    quietLogForCommand();
    status = 2;
    std::vector<std::string> args = given;
    static const char* const kKnown[] = {"--surah", "--ayah", "--zoom", "--set", "--width", "--resource"};
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i].rfind("--", 0) != 0) continue;
        if (std::find(std::begin(kKnown), std::end(kKnown), args[i]) == std::end(kKnown)) {
            status = commandError("render-ayah", "unknown option " + args[i]);
            return std::nullopt;
        }
        ++i;  // its value
    }
    if (args.empty() || args.back().rfind("--", 0) == 0 || args.size() % 2 == 0) {
        std::fprintf(stderr, "velmira render-ayah: give --surah S --ayah A [--zoom Z] [--set 0|1] [--width W] OUT.png\n"
                             "                     or --resource chapsDoa/….res|chapsHadith/….res [--zoom Z] [--width W] OUT.png\n");
        return std::nullopt;
    }
    RenderAyahRequest request;
    request.out = args.back();
    args.pop_back();
    std::string error;
    auto options = CommandOptions::parse(args, {"surah", "ayah", "zoom", "set", "width", "resource"}, error);
    std::optional<int> surah, ayah, set;
    // A glyph resource: its first line, as the collections' detail screen draws it.
    request.resource = options ? (options->has("resource") ? options->get("resource") : std::string()) : "";
    if (options && !request.resource.empty()) {
        request.zoom = options->number("zoom", 0.25, 4, error);
        if (error.empty()) request.width = options->number("width", 100, 4096, error);
    } else if (options) {
        surah = options->integer("surah", 1, 114, error);
        if (error.empty()) set = options->integer("set", 0, 1, error);
        if (error.empty()) request.zoom = options->number("zoom", 0.25, 4, error);
        if (error.empty()) request.width = options->number("width", 100, 4096, error);
        if (error.empty() && !surah) error = "--surah is needed";
    }
    if (error.empty() && request.resource.empty()) {
        int count = QuranVariable::getInstance()->getSurah(*surah)->ayahCount;
        ayah = options->integer("ayah", 1, count, error);
        if (error.empty() && !ayah) error = "--ayah is needed";
    }
    if (!error.empty()) {
        std::fprintf(stderr, "velmira render-ayah: %s\n", error.c_str());
        return std::nullopt;
    }
    request.surah = surah.value_or(0);
    request.ayah = ayah.value_or(0);
    request.set = set.value_or(0);
    status = 0;
    return request;
}

int prepareAyahDrawing(const RenderAyahRequest& request) {
    QuranVariable* qv = QuranVariable::getInstance();
    qv->mushafStyle = request.set;
    qv->arabicZoom = float(request.zoom.value_or(qv->arabicZoom));
    for (const char* sheet : {"glyphspacker.plist", "ReadQuranImage.plist"}) {
        if (!ve::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet)) {
            const bool there = !ve::FileUtils::instance().fullPathForFilename(sheet).empty();
            std::fprintf(stderr, there ? "velmira render-ayah: %s is damaged\n"
                                       : "velmira render-ayah: cannot find %s (build the resources first)\n",
                         sheet);
            return 1;
        }
    }
    return 0;
}

int drawAyahPicture(NewAyat* line, float width, bool ornament, const std::string& what,
                    const RenderAyahRequest& request) {
    ve::RefPtr<AyatView> view = AyatView::create();
    view->setWidth(width);
    view->zoom = QuranVariable::getInstance()->arabicZoom;
    view->ornamentVisible = ornament;
    view->setAyat(line);
    view->generateAyatINA2();

    int w = int(std::lround(view->width)), h = int(std::ceil(view->getHeight()));
    ve::SoftwareRenderer renderer(w, h);
    renderer.clear(ve::Color4B(253, 249, 237));
    // The view's top-left corner at the picture's top-left: y upward becomes rows downward.
    ve::AffineTransform toPixels{1, 0, 0, -1, 0, 0};
    view->visit(renderer, toPixels, 255);
    if (view->glyphSprites->count() == 0) {
        std::fprintf(stderr, "velmira render-ayah: the glyph stream gave nothing to draw for %s\n", what.c_str());
        return 1;
    }
    std::string error;
    if (!renderer.frame().savePng(request.out, &error)) {
        std::fprintf(stderr, "velmira render-ayah: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %s, %d x %d, %zu glyph sprites\n", request.out.c_str(), what.c_str(), w, h,
                view->glyphSprites->count());
    return 0;
}

int runRenderAyahCommand(const RenderAyahRequest& request) {
    ve::AutoreleasePool pool;
    if (int status = prepareAyahDrawing(request)) return status;
    AyatList ayahs = QuranGenerator::getInstance()->generateSurah(request.surah);
    if (int(ayahs.size()) < request.ayah) {
        std::fprintf(stderr, "velmira render-ayah: surah %d has no ayah %d in its glyph stream\n", request.surah,
                     request.ayah);
        return 1;
    }
    NewAyat* a = ayahs[request.ayah - 1].get();
    a->isSajdah = QuranVariable::getInstance()->isAyatSajdah(request.surah, request.ayah);
    return drawAyahPicture(a, float(request.width.value_or(614)), true,
                           std::to_string(request.surah) + ":" + std::to_string(request.ayah), request);
}

}  // namespace velmira
