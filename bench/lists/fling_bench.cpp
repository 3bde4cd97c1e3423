// Flinging through a 10,000-row list, headless: frames of the director (the glide step,
// recycling at both ends, drawing into the software renderer). Counters:
//   rows_created     rows the data source made (the pool serves the rest)
//   max_rows_in_list most rows the list held in view at the end of a frame
//   max_asked        most rows the data source was asked for in one frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "engine/render/font.h"
#include "engine/render/label.h"
#include "engine/render/software_renderer.h"
#include "engine/scene/director.h"
#include "engine/services/clock.h"
#include "orvlib/ORV_ListView.h"

using namespace ve;

namespace {

// A row like the application's: a tinted band and a line of text.
class TextRow : public ORV_ListViewItem {
public:
    explicit TextRow(float h) {
        height = h;
        band = LayerColor::create(Color4B(225, 234, 208, 255), 614, h - 2);
        band->setPosition(0, -h + 1);
        addChild(band);
        label = Label::create("", "Bench", 22);
        label->setAnchorPoint({0, 0.5f});
        label->setColor({29, 51, 0});
        label->setPosition(16, -h / 2);
        addChild(label);
    }
    LayerColor* band = nullptr;
    Label* label = nullptr;
};

struct TenThousand : ORV_ListViewDataSource {
    float rowHeight = 64;
    long created = 0, asked = 0;
    unsigned int numberOfItems(ORV_ListView*) override { return 10000; }
    ORV_ListViewItem* itemForIndex(ORV_ListView* list, unsigned int index) override {
        ++asked;
        auto* row = static_cast<TextRow*>(list->getReuseNode());
        if (!row) {
            row = makeAutoreleased<TextRow>(rowHeight);
            ++created;
        }
        row->label->setString("Row " + std::to_string(index + 1) + " of 10000");
        return row;
    }
};

// A 10,000-row list on a headless director drawing into the software renderer.
struct Stage {
    explicit Stage(float rowHeight) {
        Director& d = Director::instance();
        d.reset();
        d.setDesignResolutionSize(614, 1024);
        d.setFrameSize(614, 1024);
        d.setRenderer(&renderer);
        Fonts::instance().setAlias("Bench", Fonts::systemFallback());
        Clock::instance().pin({1700000000, 0});
        rows.rowHeight = rowHeight;
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create({250, 252, 244, 255}));
        list = ORV_ListView::create();
        list->viewRect = Rect(0, 47, 614, 809);
        list->setDataSource(&rows);
        scene->addChild(list);
        d.runWithScene(scene);
        list->updateContent();
    }
    ~Stage() {
        Director::instance().reset();
        Director::instance().setRenderer(nullptr);
        Clock::instance().unpin();
    }
    // One frame; the counters of the frame are folded into the maxima.
    void frame() {
        const long askedBefore = rows.asked;
        Director::instance().mainLoop(1.0f / 60);
        maxAsked = std::max(maxAsked, rows.asked - askedBefore);
        maxInList = std::max(maxInList, list->items->count());
    }
    void report(benchmark::State& state) {
        state.counters["rows_created"] = static_cast<double>(rows.created);
        state.counters["max_rows_in_list"] = static_cast<double>(maxInList);
        state.counters["max_asked"] = static_cast<double>(maxAsked);
    }
    AutoreleasePool pool;
    SoftwareRenderer renderer{614, 1024};
    TenThousand rows;
    ORV_ListView* list = nullptr;
    size_t maxInList = 0;
    long maxAsked = 0;
};

// Frames of flinging: a fling at the top speed, its glide slowing by 2 % a frame, the
// next fling when it has stopped, back to the top at the end of the list.
void FlingFrame(benchmark::State& state) {
    Stage stage(static_cast<float>(state.range(0)));
    ORV_ListView* list = stage.list;
    for (auto _ : state) {
        if (!list->isInertiaScrolling && !list->isBouncing) {
            if (list->items->last()->index >= 9999) list->jumpToIndex(0);
            list->performScroll(1, ORV_ListView::kMaxFlingSpeed);
        }
        stage.frame();
    }
    stage.report(state);
}
// Rows of 64 points (shorter than the fastest glide step, 95 points a frame) and of 120.
BENCHMARK(FlingFrame)->Arg(64)->Arg(120)->Unit(benchmark::kMicrosecond);

// The whole list at the top speed, kept up every frame: 10,000 rows of 64 points pass
// through the view; the counters show that no row was made twice.
void PassThroughAllRows(benchmark::State& state) {
    Stage stage(64);
    ORV_ListView* list = stage.list;
    long frames = 0;
    for (auto _ : state) {
        list->jumpToIndex(0);
        while (list->items->last()->index < 9999) {
            if (!list->isInertiaScrolling) list->performScroll(1, ORV_ListView::kMaxFlingSpeed);
            list->scrollSpeed = ORV_ListView::kMaxFlingSpeed;
            stage.frame();
            ++frames;
        }
    }
    stage.report(state);
    state.counters["frames_per_pass"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate |
                                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(PassThroughAllRows)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
