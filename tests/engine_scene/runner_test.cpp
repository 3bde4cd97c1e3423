#include <filesystem>
#include <fstream>

#include "engine/platform/headless.h"
#include "engine/platform/scene_dump.h"
#include "engine/platform/script.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "scene_fixture.h"
#include "support/temp_dir.h"

using namespace ve;

TEST(RunOptionsTest, ParsesAndRejects) {
    std::string error;
    auto o = parseRunOptions({"--headless", "--seconds", "4", "--screenshot-at-end", "a.png", "--now",
                              "2024-01-01T05:00:00", "--tz", "Asia/Jakarta", "--size", "307x512"},
                             &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_DOUBLE_EQ(*o->seconds, 4);
    EXPECT_EQ(o->screenshotAtEnd, "a.png");
    EXPECT_EQ(o->width, 307);
    struct Bad { std::vector<std::string> args; const char* says; };
    const Bad bad[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-3"}, "whole number"},
        {{"--frames", "ten"}, "whole number"},
        {{"--seconds", "x"}, "number of seconds"},
        {{"--dt", "0"}, "from 0.0001 to 10"},
        // Every number that becomes an integer or a frame count is range-checked.
        {{"--seconds", "inf"}, "number of seconds"},
        {{"--seconds", "1e308"}, "number of seconds"},
        {{"--seconds", "nan"}, "number of seconds"},
        {{"--dt", "1e-300"}, "from 0.0001 to 10"},
        {{"--frames", "99999999999"}, "whole number"},
        {{"--seconds", "30000000", "--dt", "0.001"}, "more than 1000000000 frames"},
        {{"--now", "0600-01-01T00:00:00"}, "before the year 622"},
        {{"--tz", "zone.tab"}, "is not a time zone"},
        {{"--tz", "Mars/Olympus"}, "is not a time zone"},
        {{"--size", "100"}, "WIDTHxHEIGHT"},
        {{"--size", "5x5"}, "WIDTHxHEIGHT"},
        {{"--bogus"}, "unknown option --bogus"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.says);
        EXPECT_FALSE(parseRunOptions(b.args, &error));
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST(ScriptTest, ParseErrorsNameTheLine) {
    struct Case { const char* text; const char* says; };
    const Case cases[] = {
        {"wait 1\nhop 2", "line 2: unknown command 'hop'"},
        {"tap 10", "line 1: 'tap' takes x y, or @name"},
        {"tap 10 20 30", "line 1: 'tap' takes 1 to 2 values"},
        {"drag 1 2 3 x", "line 1: 'x' is not a number"},
        {"type \"unclosed", "line 1: unclosed quote"},
        {"# fine\n\nback extra", "line 3: 'back' takes 0 values"},
        {"key escape", "line 1: 'key' does not know the key 'escape'"},
        {"key space twice", "line 1: 'key' takes a key and perhaps up, repeat or a count from 0 to 1000000, not 'twice'"},
        {"wheel up", "line 1: 'up' is not a number"},
        {"frames 1e20", "line 1: '1e20' is not a count from 0 to 1000000000"},
        {"frames 2.5", "line 1: '2.5' is not a count from 0 to 1000000000"},
        {"tap 1e308 1e308", "line 1: '1e308' lies beyond 1000000"},
        {"wait inf", "line 1: 'inf' is not a number"},
        {"wait 1e12", "line 1: '1e12' is not a number of seconds from 0 to a year"},
        {"key Shift", "line 1: 'key' does not know the key 'Shift'"},
        {"key Down 2.5", "line 1: 'key' takes a key and perhaps up, repeat or a count from 0 to 1000000, not '2.5'"},
        {"wheel 10 20", "line 1: 'wheel' takes N, or X Y N"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(parseScript(c.text, &error));
        EXPECT_EQ(error, c.says);
    }
    std::string error;
    auto ok = parseScript("wait 0.5  # comment\ntype \"Hari \\\"Raya\\\"\\r\"\ntap @btnNext\n", &error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 3u);
    EXPECT_EQ((*ok)[1].args[0], "Hari \"Raya\"\r");
    EXPECT_EQ((*ok)[2].args[0], "@btnNext");
}

namespace {
struct Recorder : Layer {
    std::vector<std::string> events;
    std::vector<Vec2> points;
    Recorder() { setTouchEnabled(true); setKeypadEnabled(true); }
    void onTouchesBegan(const TouchList& t) override { events.push_back("began" + std::to_string(t.size())); points.push_back(t[0]->location()); }
    void onTouchesMoved(const TouchList& t) override { events.push_back("moved" + std::to_string(t.size())); points.push_back(t[0]->location()); }
    void onTouchesEnded(const TouchList& t) override { events.push_back("ended" + std::to_string(t.size())); points.push_back(t[0]->location()); }
    void keyBackClicked() override { events.push_back("back"); }
};
}  // namespace

class ScriptRunTest : public SceneTest {};

TEST_F(ScriptRunTest, GesturesArriveAsTouchesInWorldCoordinates) {
    Director::instance().setFrameSize(307, 512);  // a window half the design size
    auto* r = makeAutoreleased<Recorder>();
    stage()->addChild(r);
    Node* button = Node::create();
    button->setName("btnNext");
    button->setContentSize({100, 40});
    button->setPosition(200, 300);
    r->addChild(button);
    ScriptRunner run(1.0f / 60);
    std::string error;
    ASSERT_TRUE(run.tapNode("btnNext", &error)) << error;
    EXPECT_EQ(r->events, (std::vector<std::string>{"began1", "ended1"}));
    EXPECT_EQ(r->points[0], Vec2(250, 320));  // the node's centre, through window pixels and back
    r->events.clear();
    run.drag({100, 100}, {100, 400}, 3.0f / 60);
    EXPECT_EQ(r->events, (std::vector<std::string>{"began1", "moved1", "moved1", "moved1", "ended1"}));
    EXPECT_EQ(r->points.back(), Vec2(100, 400));
    r->events.clear();
    run.pinch({307, 512}, 100, 300, 2.0f / 60);
    EXPECT_EQ(r->events, (std::vector<std::string>{"began2", "moved2", "moved2", "ended2"}));
    r->events.clear();
    run.back();
    EXPECT_EQ(r->events, (std::vector<std::string>{"back"}));
    button->setVisible(false);
    EXPECT_FALSE(run.tapNode("btnNext", &error));
    EXPECT_EQ(error, "node 'btnNext' is hidden");
    EXPECT_FALSE(run.tapNode("nothing", &error));
    EXPECT_EQ(error, "no node named 'nothing' on screen");
}

namespace {
struct KeyRecorder : KeyboardDelegate {
    std::vector<std::string> events;
    bool onKeyEvent(const KeyEvent& e) override {
        const char* phase = e.phase == KeyPhase::Pressed ? "" : e.phase == KeyPhase::Repeated ? "again " : "up ";
        events.push_back(std::string(phase) + (e.ctrl ? "ctrl+" : "") + (e.shift ? "shift+" : "") + std::to_string(e.code));
        return true;
    }
    bool onMouseWheel(const WheelEvent& e) override {
        events.push_back("wheel" + std::to_string(static_cast<int>(e.dy)) + " at " +
                         std::to_string(static_cast<int>(e.location.x)) + "," + std::to_string(static_cast<int>(e.location.y)));
        return true;
    }
};
}  // namespace

TEST_F(ScriptRunTest, KeysAndTheWheelReachTheKeyReceivers) {
    KeyRecorder keys;
    Director::instance().keyboardDispatcher().addDelegate(&keys);
    std::string error;
    auto script = parseScript("key down\nkey ctrl+r\nkey enter\nwheel -3\nwheel 100 200 1\nkey backtab\nkey left\n"
                              "key ctrl+minus\nkey F5\nkey Q 2\n", &error);
    ASSERT_TRUE(script) << error;
    ScriptRunner run(1.0f / 60);
    ASSERT_TRUE(run.run(*script, &error)) << error;
    auto code = [](int c) { return std::to_string(c); };
    EXPECT_EQ(keys.events, (std::vector<std::string>{code(key::Down), "ctrl+" + code('r'), code(key::Enter),
                                                      "wheel-3 at 307,512", "wheel1 at 100,200",
                                                      "shift+" + code(key::Tab), code(key::Left), "ctrl+" + code('-'),
                                                      code(key::F5), code('q'), code('q')}));
    keys.events.clear();
    script = parseScript("key space\nkey space repeat\nkey space up\n", &error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(run.run(*script, &error)) << error;
    EXPECT_EQ(keys.events, (std::vector<std::string>{code(' '), "again " + code(' '), "up " + code(' ')}));
    Director::instance().keyboardDispatcher().removeDelegate(&keys);
}

TEST_F(ScriptRunTest, WaitRunsWholeFramesOfTheStep) {
    ScriptRunner run(0.1f);
    stage();
    uint64_t before = Director::instance().frameCount();
    run.wait(0.25);
    EXPECT_EQ(Director::instance().frameCount() - before, 3u);
    run.wait(0.3);  // exactly three steps, not four
    EXPECT_EQ(Director::instance().frameCount() - before, 6u);
}

TEST_F(ScriptRunTest, DumpListsEveryNodeWithItsState) {
    Node* n = Node::create();
    n->setName("judul \"label\"");
    n->setTag(7);
    n->setPosition(10.5f, 20);
    n->setContentSize({30, 40});
    n->setOpacity(128);
    n->setVisible(false);
    stage()->addChild(n);
    std::string json = dumpSceneJson(stage());
    EXPECT_NE(json.find("\"type\": \"Scene\""), std::string::npos);
    EXPECT_NE(json.find("\"name\": \"judul \\\"label\\\"\", \"tag\": 7, \"visible\": false, \"position\": [10.5, 20], \"size\": [30, 40]"),
              std::string::npos) << json;
    EXPECT_NE(json.find("\"opacity\": 128"), std::string::npos);
}

namespace {
struct TestApp : Application {
    bool launch = true;
    bool applicationDidFinishLaunching() override {
        if (!launch) return false;
        Scene* s = Scene::create();
        auto* l = LayerColor::create({255, 0, 0, 255}, 100, 100);
        l->setName("box");
        s->addChild(l);
        Director::instance().runWithScene(s);
        return true;
    }
};
}  // namespace

TEST_F(ScriptRunTest, HeadlessRunWritesScreenshotAndDumpAndReportsFailures) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("script.txt")) << "wait 0.1\ntap @box\nscreenshot " << dir.file("shots/mid.png") << "\n";
    RunOptions o;
    o.headless = true;
    o.frames = 2;
    o.script = dir.file("script.txt");
    o.screenshotAtEnd = dir.file("end.png");
    o.dumpAtEnd = dir.file("end.json");
    o.dataDir = dir.file("data");
    o.width = 100;
    o.height = 200;
    const std::string writable = FileUtils::instance().writablePath();
    TestApp app;
    EXPECT_EQ(runHeadless(app, o), 0);
    Image shot;
    ASSERT_TRUE(shot.loadFile(dir.file("end.png")));
    EXPECT_EQ(shot.width(), 100);
    EXPECT_EQ(shot.pixel(2, 198)[0], 255);  // the red box at the bottom-left, stretched
    EXPECT_TRUE(FileUtils::instance().isFileExist(dir.file("shots/mid.png")));
    EXPECT_NE(FileUtils::instance().getString(dir.file("end.json"))->find("\"box\""), std::string::npos);

    std::ofstream(dir.file("bad.txt")) << "tap @nowhere\n";
    o.script = dir.file("bad.txt");
    EXPECT_EQ(runHeadless(app, o), 2);
    o.script.clear();
    o.timeZone = "Mars/Olympus";
    EXPECT_EQ(runHeadless(app, o), 2);
    o.timeZone.clear();
    app.launch = false;
    EXPECT_EQ(runHeadless(app, o), 1);
    FileUtils::instance().setWritablePath(writable);
    UserDefault::resetInstance();
}

TEST_F(ScriptRunTest, ScriptNamedRelativeToTheWorkingFolderIsRead) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("steps.txt")) << "wait 0.1\n";
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    RunOptions o;
    o.headless = true;
    o.script = "steps.txt";
    o.dataDir = dir.file("data");
    const std::string writable = FileUtils::instance().writablePath();
    TestApp app;
    EXPECT_EQ(runHeadless(app, o), 0);
    std::filesystem::current_path(previous);
    FileUtils::instance().setWritablePath(writable);
    UserDefault::resetInstance();
}

TEST_F(ScriptRunTest, PinnedRunIsReproducible) {
    testing_support::TempDir dir;
    RunOptions o;
    o.headless = true;
    o.seconds = 1;
    o.now = "2024-01-01T05:00:00";
    o.timeZone = "Asia/Jakarta";
    o.dataDir = dir.file("data");
    o.screenshotAtEnd = dir.file("a.png");
    TestApp app;
    const std::string writable = FileUtils::instance().writablePath();
    ASSERT_EQ(runHeadless(app, o), 0);
    // one second of frames later than the pinned start, in Jakarta (UTC+7)
    EXPECT_EQ(Clock::instance().nowSeconds(), 1704060000 + 1);
    o.screenshotAtEnd = dir.file("b.png");
    ASSERT_EQ(runHeadless(app, o), 0);
    EXPECT_EQ(FileUtils::instance().getData(dir.file("a.png")), FileUtils::instance().getData(dir.file("b.png")));
    Clock::instance().unpin();
    Clock::setTimeZone("UTC");
    FileUtils::instance().setWritablePath(writable);
    UserDefault::resetInstance();
}
