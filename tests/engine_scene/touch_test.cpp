#include <memory>
#include "scene_fixture.h"

using namespace ve;

namespace {

struct Recorder : Layer {
    std::string name;
    std::vector<std::string>* log = nullptr;
    bool claim = true;
    void note(const char* what, size_t n) { log->push_back(name + "." + what + std::to_string(n)); }
    void onTouchesBegan(const TouchList& t) override { note("began", t.size()); }
    void onTouchesMoved(const TouchList& t) override { note("moved", t.size()); }
    void onTouchesEnded(const TouchList& t) override { note("ended", t.size()); }
    void onTouchesCancelled(const TouchList& t) override { note("cancelled", t.size()); }
    bool onTouchBegan(Touch*) override { note("claim?", 1); return claim; }
    void onTouchMoved(Touch*) override { note("tmoved", 1); }
    void onTouchEnded(Touch*) override { note("tended", 1); }
};

}  // namespace

class TouchTest : public SceneTest {
protected:
    Recorder* add(const std::string& name, TouchMode mode, int priority = 0, bool swallow = true) {
        auto* r = makeAutoreleased<Recorder>();
        r->name = name;
        r->log = &log;
        r->setTouchMode(mode);
        r->setTouchPriority(priority);
        r->setSwallowsTouches(swallow);
        r->setTouchEnabled(true);
        stage()->addChild(r);
        return r;
    }
    void touch(TouchPhase phase, std::vector<std::pair<int, Vec2>> world) {
        for (auto& [id, p] : world) p = Director::instance().convertToUI(p);
        Director::instance().queueTouches(phase, world);
        Director::instance().dispatchInput();
    }
    std::vector<std::string> log;
};

TEST_F(TouchTest, StandardLayersGetEveryTouchSetInPriorityOrder) {
    add("low", TouchMode::AllAtOnce, 5);
    add("first", TouchMode::AllAtOnce, 0);
    add("second", TouchMode::AllAtOnce, 0);  // same priority: the newer goes first
    touch(TouchPhase::Began, {{0, {10, 10}}, {1, {20, 20}}});
    touch(TouchPhase::Moved, {{1, {25, 25}}});
    touch(TouchPhase::Ended, {{0, {10, 10}}, {1, {25, 25}}});
    EXPECT_EQ(log, (std::vector<std::string>{"second.began2", "first.began2", "low.began2", "second.moved1",
                                             "first.moved1", "low.moved1", "second.ended2", "first.ended2",
                                             "low.ended2"}));
}

TEST_F(TouchTest, ClaimingHandlerSwallowsItsTouchFromTheRest) {
    add("multi", TouchMode::AllAtOnce, 0);
    add("widget", TouchMode::OneByOne, -10);
    touch(TouchPhase::Began, {{0, {10, 10}}});
    touch(TouchPhase::Moved, {{0, {12, 10}}});
    touch(TouchPhase::Ended, {{0, {12, 10}}});
    EXPECT_EQ(log, (std::vector<std::string>{"widget.claim?1", "widget.tmoved1", "widget.tended1"}));
}

TEST_F(TouchTest, DecliningOrNotSwallowingLetsTheTouchThrough) {
    Recorder* decline = add("decline", TouchMode::OneByOne, -20);
    decline->claim = false;
    add("share", TouchMode::OneByOne, -10, /*swallow=*/false);
    add("multi", TouchMode::AllAtOnce, 0);
    touch(TouchPhase::Began, {{0, {10, 10}}});
    touch(TouchPhase::Ended, {{0, {10, 10}}});
    EXPECT_EQ(log, (std::vector<std::string>{"decline.claim?1", "share.claim?1", "multi.began1", "share.tended1",
                                             "multi.ended1"}));
}

TEST_F(TouchTest, HiddenLayerCannotClaim) {
    Recorder* hidden = add("hidden", TouchMode::OneByOne, -10);
    hidden->setVisible(false);
    add("multi", TouchMode::AllAtOnce, 0);
    touch(TouchPhase::Began, {{0, {10, 10}}});
    EXPECT_EQ(log, (std::vector<std::string>{"multi.began1"}));
}

TEST_F(TouchTest, LayerOffStageOrDisabledHearsNothing) {
    Recorder* r = add("r", TouchMode::AllAtOnce);
    r->setTouchEnabled(false);
    touch(TouchPhase::Began, {{0, {1, 1}}});
    r->setTouchEnabled(true);
    r->removeFromParent(false);
    touch(TouchPhase::Ended, {{0, {1, 1}}});
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, RemovingAReceiverDuringDispatchStopsIt) {
    struct Remover : Recorder {
        Layer* victim = nullptr;
        void onTouchesBegan(const TouchList& t) override { Recorder::onTouchesBegan(t); victim->setTouchEnabled(false); }
    };
    auto* remover = makeAutoreleased<Remover>();
    remover->name = "remover";
    remover->log = &log;
    Recorder* victim = add("victim", TouchMode::AllAtOnce, 5);
    remover->victim = victim;
    remover->setTouchEnabled(true);
    stage()->addChild(remover);
    touch(TouchPhase::Began, {{0, {1, 1}}});
    EXPECT_EQ(log, (std::vector<std::string>{"remover.began1"}));
}

TEST_F(TouchTest, TouchesCarryWorldAndViewCoordinates) {
    Director::instance().setFrameSize(307, 512);  // window half the design size
    struct Grab : Layer {
        Vec2 world, start, view;
        void onTouchesMoved(const TouchList& t) override { world = t[0]->location(); start = t[0]->startLocation(); view = t[0]->locationInView(); }
    };
    auto* g = makeAutoreleased<Grab>();
    g->setTouchEnabled(true);
    stage()->addChild(g);
    Director::instance().queueTouches(TouchPhase::Began, {{0, {0, 512}}});
    Director::instance().queueTouches(TouchPhase::Moved, {{0, {100, 256}}});
    Director::instance().dispatchInput();
    EXPECT_EQ(g->start, Vec2(0, 0));
    EXPECT_EQ(g->world, Vec2(200, 512));
    EXPECT_EQ(g->view, Vec2(100, 256));
}

TEST_F(TouchTest, MovesAndEndsOfUnknownTouchesAreDropped) {
    add("multi", TouchMode::AllAtOnce);
    touch(TouchPhase::Moved, {{3, {1, 1}}});
    touch(TouchPhase::Ended, {{3, {1, 1}}});
    EXPECT_TRUE(log.empty());
}

namespace {
struct Keys : Layer {
    int backs = 0;
    std::vector<double> accel;
    void keyBackClicked() override { ++backs; }
    void didAccelerate(double x, double y, double z, double) override { accel = {x, y, z}; }
};
}  // namespace

TEST_F(TouchTest, BackKeyAndAccelerometerReachEnabledLayers) {
    auto* k = makeAutoreleased<Keys>();
    std::vector<std::pair<bool, int>> switches;
    Director::instance().accelerometerDispatcher().setSensorSwitch([&](bool on, int s) { switches.push_back({on, s}); });
    stage()->addChild(k);
    Director::instance().queueBack();
    Director::instance().dispatchInput();
    EXPECT_EQ(k->backs, 0);
    k->setKeypadEnabled(true);
    k->setAccelerometerEnabled(true, 1);
    Director::instance().queueBack();
    Director::instance().queueAccelerometer(90, 9.80665, 0, 0);
    Director::instance().dispatchInput();
    EXPECT_EQ(k->backs, 1);
    ASSERT_EQ(k->accel.size(), 3u);
    EXPECT_NEAR(k->accel[0] * 9.80665, 90, 1e-9);  // the receiver gets raw / g and can undo it
    EXPECT_DOUBLE_EQ(k->accel[1], 1.0);
    k->setAccelerometerEnabled(false, 1);
    EXPECT_EQ(switches, (std::vector<std::pair<bool, int>>{{true, 1}, {false, 1}}));
    Director::instance().accelerometerDispatcher().setSensorSwitch(nullptr);
}

namespace {
struct KeyLayer : KeyboardDelegate {
    std::string name;
    bool claims = false;
    std::vector<std::string>* log = nullptr;
    bool onKeyEvent(const KeyEvent& e) override {
        log->push_back(name + (e.down() ? " down " : " up ") + std::to_string(e.code) +
                       (e.phase == KeyPhase::Repeated ? " repeat" : ""));
        return claims;
    }
    bool onMouseWheel(const WheelEvent& e) override {
        log->push_back(name + " wheel " + std::to_string(static_cast<int>(e.dy)) + " at " +
                       std::to_string(static_cast<int>(e.location.x)) + "," + std::to_string(static_cast<int>(e.location.y)));
        return claims;
    }
};
}  // namespace

TEST_F(TouchTest, KeyEventsAndTheWheelAtAPointGoNewestFirstUntilOneClaimsThem) {
    std::vector<std::string> log;
    std::vector<std::unique_ptr<KeyLayer>> layers;
    auto make = [&](const char* name, bool claims) {
        layers.push_back(std::make_unique<KeyLayer>());
        KeyLayer* l = layers.back().get();
        l->name = name; l->claims = claims; l->log = &log;
        Director::instance().keyboardDispatcher().addDelegate(l);
        return l;
    };
    KeyLayer* screen = make("screen", true);
    KeyLayer* dialog = make("dialog", false);
    Director& d = Director::instance();
    d.queueKey(key::Down);
    d.queueKey(key::Down, KeyPhase::Repeated);
    d.queueKey('a', KeyPhase::Released);
    d.queueWheel(d.convertToUI({100, 200}), -2);
    d.dispatchInput();
    EXPECT_EQ(log, (std::vector<std::string>{"dialog down 257", "screen down 257", "dialog down 257 repeat",
                                             "screen down 257 repeat", "dialog up 97", "screen up 97",
                                             "dialog wheel -2 at 100,200", "screen wheel -2 at 100,200"}));
    log.clear();
    dialog->claims = true;  // the one on top keeps the key
    d.queueKey(key::Enter);
    d.dispatchInput();
    EXPECT_EQ(log, (std::vector<std::string>{"dialog down 13"}));
    log.clear();
    d.keyboardDispatcher().removeDelegate(dialog);
    d.keyboardDispatcher().removeDelegate(screen);
    d.queueKey(key::Up);
    d.dispatchInput();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(key::fromName("PageDown"), key::PageDown);
    EXPECT_EQ(key::fromName("Q"), 'q');
    EXPECT_EQ(key::fromName("f5"), key::F5);
    EXPECT_EQ(key::fromName("Plus"), '+');
    EXPECT_EQ(key::fromName("Shift"), key::Unknown);
}

namespace {
// A text receiver with the keyboard: what it was given to type and delete.
struct Typist : ImeDelegate {
    std::string typed;
    int deleted = 0;
    void insertText(const std::string& utf8) override { typed += utf8; }
    void deleteBackward() override { ++deleted; }
};
}  // namespace

// While a text receiver has the keyboard it hears the keys first: Backspace deletes, Enter
// ends the line, the other keys are its own but Tab, Escape and the keys it passes on.
// Escape, and Backspace no receiver takes, is the back key.
TEST_F(TouchTest, TheFieldWithTheKeyboardHearsKeysFirstAndEscapeOrAnUnusedBackspaceIsBack) {
    std::vector<std::string> log;
    KeyLayer screen;
    screen.name = "screen";
    screen.log = &log;
    auto* backs = makeAutoreleased<Keys>();
    backs->setKeypadEnabled(true);
    stage()->addChild(backs);
    Director& d = Director::instance();
    d.keyboardDispatcher().addDelegate(&screen);
    Typist field;
    field.passKeys({key::Down});
    d.imeDispatcher().attach(&field);
    for (int code : {int('a'), key::Up, key::Down, key::Tab, key::Backspace, key::Escape, key::Enter})
        d.queueKey(code);
    d.queueKey(key::Backspace, KeyPhase::Released);  // a release deletes nothing
    d.queueText("a");
    d.dispatchInput();
    EXPECT_EQ(log, (std::vector<std::string>{"screen down 257", "screen down 9", "screen down 27"}));
    EXPECT_EQ(field.typed, "\ra");
    EXPECT_EQ(field.deleted, 1);
    EXPECT_EQ(backs->backs, 1);  // Escape
    log.clear();
    d.imeDispatcher().detach(&field);
    EXPECT_FALSE(d.keyboardDispatcher().hasDelegate(&field));
    d.queueKey('a');
    d.queueKey(key::Backspace);
    d.queueKey(key::Backspace, KeyPhase::Repeated);  // held: back again
    d.dispatchInput();
    EXPECT_EQ(log, (std::vector<std::string>{"screen down 97", "screen down 8", "screen down 8 repeat"}));
    EXPECT_EQ(backs->backs, 3);
    screen.claims = true;  // a receiver that uses Escape keeps it from the back key
    d.queueKey(key::Escape);
    d.dispatchInput();
    EXPECT_EQ(backs->backs, 3);
    d.keyboardDispatcher().removeDelegate(&screen);
}
