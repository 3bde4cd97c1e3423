// What laying out a label costs: a Latin line in the label's font alone (one run, as
// before), a transliteration with letters from a fallback font, a mixed-direction line
// ordered by the bidirectional algorithm and shaped in runs, a line with colour emoji,
// and a wrapped paragraph. Each iteration builds the label's picture anew; a label that
// does not change is not laid out again.
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "engine/render/font.h"
#include "engine/render/label.h"

using namespace ve;

namespace {

const char* const kTexts[] = {
    "Subuh 04:31 \xE2\x80\x94 Dzuhur 11:52",
    "Al-F\xC4\x81ti\xE1\xB8\xA5" "ah, A\xE1\xB9\xA3-\xE1\xB9\xA2\xC4\x81ff\xC4\x81t, \xCA\xBF" "Abas\xC4\xAB",
    "Istiqlal (\xD9\x85\xD8\xB3\xD8\xAC\xD8\xAF \xD8\xA7\xD9\x84\xD8\xA7\xD8\xB3\xD8\xAA\xD9\x82\xD9\x84\xD8\xA7\xD9\x84) 1978",
    "Masjid \xF0\x9F\x95\x8C Jakarta \xE2\x9D\xA4\xEF\xB8\x8F",
};

void fonts() {
    Fonts& f = Fonts::instance();
    f.setAlias("Bench", "/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf");
    f.setFallbackFonts({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                        "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"});
    f.setEmojiFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
}

void LabelLayout(benchmark::State& state) {
    AutoreleasePool pool;
    fonts();
    const std::string text = kTexts[state.range(0)];
    RefPtr<Label> label(Label::create(text, "Bench", 24));
    bool other = false;
    for (auto _ : state) {
        other = !other;
        label->setString(other ? text + " " : text);  // a change: the picture is built again
        benchmark::DoNotOptimize(label->getTexture());
    }
    state.SetLabel(state.range(0) == 0 ? "latin" : state.range(0) == 1 ? "fallback" : state.range(0) == 2 ? "bidi" : "emoji");
}
BENCHMARK(LabelLayout)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The floor: SDL2_ttf alone measuring and drawing the Latin line, as labels did before
// they were laid out in runs.
void LatinLineInSdlTtfAlone(benchmark::State& state) {
    fonts();
    TTF_Font* font = Fonts::instance().font("Bench", 24);
    const std::string text = kTexts[0];
    for (auto _ : state) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        benchmark::DoNotOptimize(s);
        SDL_FreeSurface(s);
    }
}
BENCHMARK(LatinLineInSdlTtfAlone)->Unit(benchmark::kMicrosecond);

void WrappedMixedParagraph(benchmark::State& state) {
    AutoreleasePool pool;
    fonts();
    std::string text;
    for (int i = 0; i < 6; ++i) text += std::string(kTexts[i % 4]) + " ";
    RefPtr<Label> label(Label::create(text, "Bench", 24, Size(400, 0)));
    bool other = false;
    for (auto _ : state) {
        other = !other;
        label->setString(other ? text + "." : text);
        benchmark::DoNotOptimize(label->getTexture());
    }
    state.counters["lines"] = static_cast<double>(label->lineCount());
}
BENCHMARK(WrappedMixedParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
