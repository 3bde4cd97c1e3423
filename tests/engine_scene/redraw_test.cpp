// The director that draws only changes (the window's mode): nothing changed, nothing
// drawn; each kind of change draws exactly one frame; the loop's wake time.
#include <cmath>

#include "engine/base/main_thread.h"
#include "engine/render/label.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/action.h"
#include "engine/services/native_host.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scene_fixture.h"

using namespace ve;

class RedrawTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Director::instance().setRenderer(&renderer_);
        Director::instance().setDrawOnlyChanges(true);
    }
    void TearDown() override {
        Director::instance().setDrawOnlyChanges(false);
        Director::instance().setRenderer(nullptr);
        SceneTest::TearDown();
    }
    // Frames drawn while stepping n frames.
    uint64_t drawsOver(int n) {
        const uint64_t before = Director::instance().drawCount();
        frames(n);
        return Director::instance().drawCount() - before;
    }
    // A stage with one sprite, drawn once and then still.
    Sprite* settledSprite() {
        Sprite* s = Sprite::create();
        s->setContentSize({10, 10});
        stage()->addChild(s);
        frames(1);
        return s;
    }
    SoftwareRenderer renderer_{64, 64};
};

TEST_F(RedrawTest, AStillSceneIsDrawnOnceAndThenNoMore) {
    settledSprite();
    EXPECT_EQ(Director::instance().drawCount(), 1u);
    EXPECT_EQ(drawsOver(30), 0u);
    EXPECT_EQ(Director::instance().frameCount(), 31u);  // the frames still step
    EXPECT_TRUE(std::isinf(Director::instance().secondsToNextWake()));
}

TEST_F(RedrawTest, EachKindOfChangeDrawsExactlyOneFrame) {
    Sprite* s = settledSprite();
    s->setPosition(3, 4);
    EXPECT_EQ(drawsOver(10), 1u) << "a node moved";
    s->setPosition(3, 4);
    EXPECT_EQ(drawsOver(10), 0u) << "the same position again changes nothing";

    Label* label = Label::create("12:00", "", 12);
    stage()->addChild(label);
    EXPECT_EQ(drawsOver(10), 1u) << "a child added";
    label->setString("12:01");
    EXPECT_EQ(drawsOver(10), 1u) << "a label's text changed";
    label->setString("12:01");
    EXPECT_EQ(drawsOver(10), 0u) << "the same text changes nothing";

    RefPtr<Texture> texture = RefPtr<Texture>::adopt(new Texture(Image(4, 4)));
    main_thread::post([&] { s->setTexture(texture.get()); });
    EXPECT_EQ(drawsOver(10), 1u) << "a texture arrived";

    struct Touchable : Layer {
        int began = 0;
        bool onTouchBegan(Touch*) override { ++began; return true; }
    };
    auto* layer = makeAutoreleased<Touchable>();
    layer->setTouchEnabled(true);
    layer->setTouchMode(TouchMode::OneByOne);
    stage()->addChild(layer);
    frames(1);
    Director::instance().queueTouches(TouchPhase::Began, {{0, Vec2(5, 5)}});
    EXPECT_EQ(drawsOver(10), 1u) << "a touch";
    EXPECT_EQ(layer->began, 1);

    stage()->removeChild(label);
    EXPECT_EQ(drawsOver(10), 1u) << "a child removed";
}

// Text and button widgets draw a label of their own that is not on the stage itself: its
// changes are the widget's (the home screen's countdown is such a text, set every frame).
TEST_F(RedrawTest, AWidgetsOwnLabelChangesAsTheWidget) {
    settledSprite();
    ui::Text* text = ui::Text::create("01:00:00", "", 12);
    ui::Button* button = ui::Button::create();
    button->setTitleText("OK");
    stage()->addChild(text);
    stage()->addChild(button);
    frames(1);
    text->setString("00:59:59");
    EXPECT_EQ(drawsOver(10), 1u) << "the text changed";
    for (int i = 0; i < 10; ++i) text->setString("00:59:59");
    EXPECT_EQ(drawsOver(10), 0u) << "the same text every frame changes nothing";
    button->setTitleText("Cancel");
    EXPECT_EQ(drawsOver(10), 1u) << "the button's title changed";
    text->setVisible(false);
    frames(1);
    text->setString("00:59:58");
    EXPECT_EQ(drawsOver(10), 0u) << "a hidden text";
}

TEST_F(RedrawTest, AnActionDrawsEachOfItsStepsThenStops) {
    Sprite* s = settledSprite();
    s->runAction(MoveBy::create(0.1f, Vec2(10, 0)));  // six frames at 60 Hz
    EXPECT_EQ(Director::instance().secondsToNextWake(), 0);
    const uint64_t drawn = drawsOver(30);
    EXPECT_GE(drawn, 6u);
    EXPECT_LE(drawn, 7u);
    EXPECT_EQ(drawsOver(10), 0u);
    EXPECT_FLOAT_EQ(s->getPositionX(), 10);
}

TEST_F(RedrawTest, ATimerWakesTheLoopAtItsTime) {
    settledSprite();
    Director& d = Director::instance();
    int runs = 0;
    d.scheduler().schedule(this, "tick", [&](float) { ++runs; }, 1.0f, Scheduler::kForever, 0, false);
    EXPECT_NEAR(d.secondsToNextWake(), 1.0, 1e-6);
    d.mainLoop(0.25f);
    EXPECT_NEAR(d.secondsToNextWake(), 0.75, 1e-6);
    EXPECT_EQ(runs, 0);
    d.mainLoop(0.75f);  // the window slept exactly that long
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(d.secondsToNextWake(), 1.0, 1e-6);
    d.scheduler().unscheduleAll(this);

    // A per-frame callback wakes the next frame, but draws nothing by itself.
    d.scheduler().scheduleUpdate(this, 0, [](float) {}, false);
    EXPECT_EQ(d.secondsToNextWake(), 0);
    EXPECT_EQ(drawsOver(10), 0u);
    d.scheduler().unscheduleUpdate(this);
    EXPECT_TRUE(std::isinf(d.secondsToNextWake()));
}

// Sensor readings (the compass) draw only through what their handler changes, and the
// host's next timed step (the next reading) bounds the loop's sleep.
TEST_F(RedrawTest, ASensorReadingDrawsOnlyWhatItsHandlerTurns) {
    struct Dial : Layer {
        Sprite* needle = nullptr;
        void didAccelerate(double x, double, double, double) override { needle->setRotation(static_cast<float>(x * 9.80665)); }
    };
    Sprite* needle = settledSprite();
    auto* dial = makeAutoreleased<Dial>();
    dial->needle = needle;
    stage()->addChild(dial);
    dial->setAccelerometerEnabled(true);
    frames(1);
    Director& d = Director::instance();
    d.queueAccelerometer(30 / 9.80665, 0, 0, 0);
    EXPECT_EQ(drawsOver(5), 1u) << "the needle turned";
    uint64_t drawn = 0;
    for (int i = 0; i < 10; ++i) {
        d.queueAccelerometer(30 / 9.80665, 0, 0, 0);
        drawn += drawsOver(1);
    }
    EXPECT_EQ(drawn, 0u) << "readings of a still compass";

    struct TimedHost : NativeHost {
        std::optional<HostValue> callStaticMethod(const std::string&, const std::string&, const std::string&,
                                                  const std::vector<HostValue>&) override { return std::nullopt; }
        double secondsToNextUpdate() const override { return 0.1; }
    } host;
    EXPECT_TRUE(std::isinf(d.secondsToNextWake()));
    NativeHost* previous = nativeHost();
    setNativeHost(&host);
    EXPECT_NEAR(d.secondsToNextWake(), 0.1, 1e-9);
    setNativeHost(previous);
}

TEST_F(RedrawTest, ASceneSwitchDrawsOnce) {
    settledSprite();
    Director::instance().replaceScene(Scene::create());
    EXPECT_EQ(drawsOver(10), 1u);
}
