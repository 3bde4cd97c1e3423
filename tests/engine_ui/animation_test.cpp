// Named timeline animations of layouts, and armatures.
#include <cmath>

#include "engine/scene/action.h"
#include "engine/ui/check_box.h"
#include "engine/ui/text.h"
#include "engine/ui/timeline.h"
#include "ui_fixture.h"

using namespace ve;
using namespace ve::ui;

class AnimationTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        root_ = stage("sample.ExportJson");
        ASSERT_NE(root_, nullptr);
        header_ = root_->findWidget("header");
        title_ = root_->findWidget("title");
    }
    Widget* root_ = nullptr;
    Widget* header_ = nullptr;
    Widget* title_ = nullptr;
};

// "slide": the header moves from x 200 to 0 and the title fades in over 10 frames at 10 fps.
TEST_F(AnimationTest, CompletesOnTheFrameItsTimeIsUpAndEndsExactly) {
    int done = 0;
    ASSERT_TRUE(root_->playAnimation("slide", [&] { ++done; }));
    EXPECT_EQ(header_->getPositionX(), 200);  // frame 0 at once
    EXPECT_EQ(title_->getOpacity(), 0);
    EXPECT_EQ(done, 0) << "never from inside play";
    frames(9, 0.1f);
    EXPECT_EQ(done, 0);
    EXPECT_NEAR(header_->getPositionX(), 20, 1e-3);
    frames(1, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(header_->getPosition(), Vec2(0, 160));
    EXPECT_EQ(title_->getOpacity(), 255);
    frames(5, 0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(root_->getAnimator()->isPlaying());
}

TEST_F(AnimationTest, ALargeStepStillEndsOnTheLastKeyframe) {
    int done = 0;
    root_->playAnimation("slide", [&] { ++done; });
    frames(1, 5.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(header_->getPositionX(), 0);
}

TEST_F(AnimationTest, ANewAnimationReplacesTheOneThatPlays) {
    int slideDone = 0, blinkDone = 0;
    root_->playAnimation("slide", [&] { ++slideDone; });
    frames(3, 0.1f);
    root_->playAnimation("blink", [&] { ++blinkDone; });
    EXPECT_EQ(root_->getAnimator()->current(), "blink");
    float stoppedAt = header_->getPositionX();
    frames(20, 0.1f);
    EXPECT_EQ(slideDone, 0) << "a replaced animation does not complete";
    EXPECT_EQ(blinkDone, 0) << "a looping one never does";
    EXPECT_EQ(header_->getPositionX(), stoppedAt) << "it stays where it was stopped";
    EXPECT_TRUE(root_->getAnimator()->stop("blink"));
    EXPECT_FALSE(root_->getAnimator()->stop("blink"));
}

TEST_F(AnimationTest, ASecondPlayerOfTheLayoutPlaysBesideItsOwn) {
    RefPtr<Animator> second = RefPtr<Animator>::adopt(
        new Animator(root_, root_->getAnimator()->data(), root_->getAnimator()->source()));
    int first = 0, other = 0;
    root_->playAnimation("slide", [&] { ++first; });
    frames(3, 0.1f);
    ASSERT_TRUE(second->play("slide", [&] { ++other; }));
    EXPECT_TRUE(root_->getAnimator()->isPlaying()) << "the layout's own player goes on";
    frames(7, 0.1f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(other, 0);
    frames(3, 0.1f);
    EXPECT_EQ(other, 1);
}

TEST_F(AnimationTest, ACompletionMayStartTheNextAnimation) {
    std::vector<std::string> order;
    root_->playAnimation("slide", [&] {
        order.push_back("slide");
        root_->playAnimation("slide", [&] { order.push_back("again"); });
    });
    frames(10, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"slide"}));
    EXPECT_EQ(header_->getPositionX(), 200);  // started over
    frames(10, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"slide", "again"}));
}

TEST_F(AnimationTest, VisibilityKeyframesStepAndLoop) {
    auto* box = root_->findWidget("notify");  // visible from frame 0, hidden from frame 2, length 4
    root_->playAnimation("blink");
    std::vector<bool> seen{box->isVisible()};
    for (int i = 0; i < 8; ++i) { frames(1, 0.1f); seen.push_back(box->isVisible()); }
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false, true, true, false, false, true}));
}

TEST_F(AnimationTest, AnUnknownNameIsRefusedAndLogged) {
    LogCapture log;
    EXPECT_FALSE(root_->playAnimation("fly"));
    EXPECT_TRUE(log.contains("layout 'sample.ExportJson': no animation 'fly'"));
}

TEST_F(AnimationTest, OffStageItWaitsUntilTheLayoutEnters) {
    RefPtr<Widget> spare = loadLayout("sample.ExportJson");
    int done = 0;
    spare->playAnimation("slide", [&] { ++done; });
    frames(20, 0.1f);
    EXPECT_EQ(done, 0);
    group_->addWidget(spare.get());
    frames(10, 0.1f);
    EXPECT_EQ(done, 1);
}

TEST(Easing, CurvesAtChosenTimes) {
    struct Case { Easing e; float t, v; };
    const Case cases[] = {
        {Easing::Linear, 0.25f, 0.25f}, {Easing::QuadIn, 0.5f, 0.25f}, {Easing::QuadOut, 0.5f, 0.75f},
        {Easing::QuadInOut, 0.25f, 0.125f}, {Easing::CubicOut, 0.5f, 0.875f}, {Easing::SineInOut, 0.5f, 0.5f},
        {Easing::BackIn, 0.5f, ease::backIn(0.5f)}, {Easing::BackOut, 0.5f, ease::backOut(0.5f)},
        {Easing::BounceOut, 0.5f, ease::bounceOut(0.5f)}, {Easing::Hold, 0.99f, 0}, {Easing::Hold, 1, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(applyEasing(c.e, c.t), c.v, 1e-5) << static_cast<int>(c.e) << " " << c.t;
    for (Easing e : {Easing::Linear, Easing::SineIn, Easing::CubicInOut, Easing::BackInOut, Easing::BounceOut}) {
        EXPECT_NEAR(applyEasing(e, 0), 0, 1e-5);
        EXPECT_NEAR(applyEasing(e, 1), 1, 1e-5);
    }
    EXPECT_LT(applyEasing(Easing::BackIn, 0.2f), 0) << "backIn pulls back first";
    EXPECT_GT(applyEasing(Easing::BackOut, 0.8f), 1) << "backOut overshoots";
}

TEST_F(AnimationTest, EasedKeyframesInALayout) {
    writeLayout("eased.ExportJson", R"({"format": "velmira.layout", "version": 1, "fps": 10,
      "root": {"kind": "panel", "name": "root", "size": [10, 10], "children": [
        {"kind": "image", "name": "dot", "image": "bg.png"}]},
      "animations": [{"name": "grow", "tracks": [
        {"widget": "dot", "property": "scale", "keys": [{"frame": 0, "value": 1, "easing": "quadIn"},
                                                         {"frame": 10, "value": [3, 2]}]},
        {"widget": "dot", "property": "rotation", "keys": [{"frame": 0, "value": 0, "easing": "backOut"},
                                                            {"frame": 10, "value": 90}]}]}]})");
    Widget* root = loadLayout("eased.ExportJson");
    ASSERT_NE(root, nullptr);
    group_->addWidget(root);
    Widget* dot = root->findWidget("dot");
    root->playAnimation("grow");
    frames(5, 0.1f);
    EXPECT_NEAR(dot->getScaleX(), 1 + 2 * 0.25f, 1e-4);
    EXPECT_NEAR(dot->getScaleY(), 1 + 1 * 0.25f, 1e-4);
    EXPECT_NEAR(dot->getRotation(), 90 * ease::backOut(0.5f), 1e-3);
}

// ---- armatures: "Downloading" has "loop" (3 pictures at 10 fps) and "once" (2, not looping).

using ArmatureTest = UiTest;

TEST_F(ArmatureTest, PlaysNumberedAnimationsPictureByPicture) {
    Armature* a = Armature::create("Downloading.ExportJson", "Downloading");
    ASSERT_NE(a, nullptr);
    scene()->addChild(a);
    EXPECT_EQ(a->animationCount(), 2u);
    ASSERT_TRUE(a->play(0));
    std::vector<int> shown{a->currentFrame()};
    for (int i = 0; i < 7; ++i) { frames(1, 0.05f); shown.push_back(a->currentFrame()); }
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0}));
    a->stop();
    frames(5, 0.05f);
    EXPECT_EQ(a->currentFrame(), 0);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(ArmatureTest, AnAnimationThatDoesNotLoopStopsOnItsLastPicture) {
    Armature* a = Armature::create("Downloading.ExportJson", "Downloading");
    scene()->addChild(a);
    int done = 0;
    ASSERT_TRUE(a->play("once", [&] { ++done; }));
    frames(1, 0.1f);
    EXPECT_EQ(a->currentFrame(), 1);
    EXPECT_EQ(a->getContentSize(), Size(30, 30));  // the picture from a file
    EXPECT_EQ(done, 0);
    frames(1, 0.1f);
    EXPECT_EQ(done, 1);
    frames(3, 0.1f);
    EXPECT_EQ(a->currentFrame(), 1);
    EXPECT_EQ(done, 1);
}

TEST_F(ArmatureTest, ShowHideAndBadRequests) {
    Armature* a = Armature::create("Downloading.ExportJson", "Downloading");
    a->hide();
    EXPECT_FALSE(a->isVisible());
    a->show();
    EXPECT_TRUE(a->isVisible());
    LogCapture log;
    EXPECT_FALSE(a->play(2));
    EXPECT_FALSE(a->play("spin"));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_NE(Armature::create("Downloading"), nullptr) << "the file is in the cache now";
    EXPECT_EQ(Armature::create("Downloading.ExportJson", "Globe"), nullptr);
}

TEST_F(ArmatureTest, AMalformedArmatureFileGivesNothing) {
    struct Case { const char* file; const char* what; };
    const Case cases[] = {
        {"bad/armature_missing_frame.ExportJson", "armature 'Spinner' animation #0 frame #1: no sprite frame 'dl_9.png'"},
        {"bad/armature_syntax.ExportJson", "line 2, column"},
        {"sample.ExportJson", "'format' must be \"velmira.armature\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log;
        EXPECT_EQ(Armature::create(c.file, "Spinner"), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(std::string("armature file '") + c.file + "'"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.what), std::string::npos) << log.lines()[0];
        EXPECT_EQ(ArmatureCache::instance().find("Spinner"), nullptr);
    }
}
