// The window backend on SDL's offscreen video driver (no display needed): mouse and keys
// become touches, the back key and the screens' keys, and the window shows what the headless run draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <tuple>
#include <utility>

#include "engine/platform/headless.h"
#include "engine/platform/window.h"
#include "engine/scene/director.h"
#include "engine/scene/layer.h"
#include "engine/services/audio_engine.h"
#include "support/temp_dir.h"

using namespace ve;

namespace {

struct Recorder : Layer, KeyboardDelegate {
    std::vector<std::string>* log;
    std::function<void()> firstFrame;  // run by the first frame's update
    explicit Recorder(std::vector<std::string>* l) : log(l) {
        setTouchEnabled(true);
        setKeypadEnabled(true);
        Director::instance().keyboardDispatcher().addDelegate(this);
        scheduleUpdate();
    }
    ~Recorder() override { Director::instance().keyboardDispatcher().removeDelegate(this); }
    void update(float) override {
        if (firstFrame) std::exchange(firstFrame, nullptr)();
    }
    void onTouchesBegan(const TouchList& t) override { note("began", t); }
    void onTouchesMoved(const TouchList& t) override { note("moved", t); }
    void onTouchesEnded(const TouchList& t) override { note("ended", t); }
    void keyBackClicked() override { log->push_back("back"); }
    // Hears every key and uses none (an Escape or Backspace left unused is the back key).
    bool onKeyEvent(const KeyEvent& e) override {
        const char* phase = e.phase == KeyPhase::Pressed ? "down " : e.phase == KeyPhase::Repeated ? "again " : "up ";
        log->push_back(phase + std::to_string(e.code));
        return false;
    }
    void note(const char* what, const TouchList& t) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%zu@%.0f,%.0f", what, t.size(), t[0]->location().x, t[0]->location().y);
        log->push_back(buf);
    }
};

// What was open of the window system and the sound device at launch and at the first frame.
struct Opened {
    bool video = false, openGl = false, audio = false, audioEngine = false;
    static Opened now() {
        const bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        return {video, video && SDL_GL_GetCurrentContext() != nullptr, SDL_WasInit(SDL_INIT_AUDIO) != 0,
                AudioEngine::getInstance().isOpen()};
    }
};

struct WindowApp : Application {
    std::vector<std::string> log;
    bool pushInput = false;
    Opened atLaunch, atFirstFrame;
    bool applicationDidFinishLaunching() override {
        atLaunch = Opened::now();
        Director& d = Director::instance();
        d.setDesignResolutionSize(614, 1024);
        Scene* s = Scene::create();
        s->addChild(LayerColor::create({0, 0, 255, 255}, 307, 512));
        auto* recorder = makeAutoreleased<Recorder>(&log);
        s->addChild(recorder);
        d.runWithScene(s);
        recorder->firstFrame = [this] {
            atFirstFrame = Opened::now();
            if (pushInput) pushEvents();
        };
        return true;
    }
    // Input as the window system delivers it; it needs the window system open.
    void pushEvents() {
        // The window is 307 × 512: half the design size.
        auto mouse = [](Uint32 type, int x, int y) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) { e.motion.x = x; e.motion.y = y; }
            else { e.button.button = SDL_BUTTON_LEFT; e.button.x = x; e.button.y = y; }
            SDL_PushEvent(&e);
        };
        mouse(SDL_MOUSEBUTTONDOWN, 10, 502);
        mouse(SDL_MOUSEMOTION, 20, 492);
        mouse(SDL_MOUSEBUTTONUP, 20, 492);
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&k);
        k.key.keysym.sym = SDLK_BACKSPACE;  // no text field has the keyboard: back as well
        SDL_PushEvent(&k);
        // The keys screens act on, with a held key's repeat and the release.
        for (auto [type, sym, repeat] : {std::tuple{SDL_KEYDOWN, SDLK_SPACE, 0}, {SDL_KEYDOWN, SDLK_SPACE, 1},
                                         {SDL_KEYUP, SDLK_SPACE, 0}, {SDL_KEYDOWN, SDLK_LEFT, 0},
                                         {SDL_KEYDOWN, SDLK_PAGEDOWN, 0}, {SDL_KEYUP, SDLK_KP_ENTER, 0}}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            e.key.repeat = static_cast<Uint8>(repeat);
            SDL_PushEvent(&e);
        }
    }
};

// A run of a few frames in a window of half the design size.
RunOptions halfSizeWindow(long frames) {
    RunOptions o;
    o.frames = frames;
    o.width = 307;
    o.height = 512;
    return o;
}

}  // namespace

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // SDL's offscreen driver loads the system's EGL and Mesa libraries, which leak
        // on their own and are unloaded before the leak report can name them.
        GTEST_SKIP() << "the window backend is checked in the normal build";
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_VideoInit("offscreen") != 0) GTEST_SKIP() << "SDL has no offscreen video driver: " << SDL_GetError();
        SDL_VideoQuit();
    }
    void TearDown() override { unsetenv("SDL_VIDEODRIVER"); }
    AutoreleasePool pool_;
};

TEST_F(WindowTest, MouseIsTouchZeroEscapeAndBackspaceAreBackAndKeysGoToTheKeyboard) {
    WindowApp app;
    app.pushInput = true;
    RunOptions o = halfSizeWindow(3);
    ASSERT_EQ(runWindow(app, o), 0);
    auto code = [](int k) { return std::to_string(k); };
    EXPECT_EQ(app.log, (std::vector<std::string>{"began1@20,20", "moved1@40,40", "ended1@40,40",
                                                 "down " + code(key::Escape), "back", "down " + code(key::Backspace),
                                                 "back", "down " + code(' '), "again " + code(' '), "up " + code(' '),
                                                 "down " + code(key::Left), "down " + code(key::PageDown),
                                                 "up " + code(key::Enter)}));
}

// The launch (the splash's scene) is built before the window system opens; the first
// frame finds it open once, drawing through the window's surface (no OpenGL context),
// and the sound device still closed: it opens with the first sound.
TEST_F(WindowTest, TheWindowSystemOpensForTheFirstFrameAndTheSoundDeviceWithTheFirstSound) {
    AudioEngine::getInstance().close();
    WindowApp app;
    RunOptions o = halfSizeWindow(2);
    ASSERT_EQ(runWindow(app, o), 0);
    EXPECT_FALSE(app.atLaunch.video);
    EXPECT_TRUE(app.atFirstFrame.video);
    EXPECT_FALSE(app.atFirstFrame.openGl);
    EXPECT_FALSE(app.atFirstFrame.audio);
    EXPECT_FALSE(app.atFirstFrame.audioEngine);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window closes what it opened";
}

// A resized window's frames take its new size (the surface is made again by SDL).
TEST_F(WindowTest, AResizedWindowDrawsAtItsNewSize) {
    testing_support::TempDir dir;
    struct ResizingApp : WindowApp {
        bool applicationDidFinishLaunching() override {
            WindowApp::applicationDidFinishLaunching();
            auto* recorder = static_cast<Recorder*>(Director::instance().getRunningScene()->getChildren().back());
            recorder->firstFrame = [] {
                for (Uint32 id = 1; id < 1000; ++id)
                    if (SDL_Window* w = SDL_GetWindowFromID(id)) SDL_SetWindowSize(w, 200, 400);
            };
            return true;
        }
    } app;
    RunOptions o = halfSizeWindow(4);
    o.screenshotAtEnd = dir.file("resized.png");
    ASSERT_EQ(runWindow(app, o), 0);
    Image shot;
    ASSERT_TRUE(shot.loadFile(dir.file("resized.png")));
    EXPECT_EQ(shot.width(), 200);
    EXPECT_EQ(shot.height(), 400);
    EXPECT_EQ(shot.pixel(5, 395)[2], 255) << "the blue quarter, bottom-left, stretched to the new size";
    EXPECT_EQ(shot.pixel(195, 5)[2], 0);
}

TEST_F(WindowTest, WindowShowsWhatTheHeadlessRunDraws) {
    testing_support::TempDir dir;
    WindowApp app;
    RunOptions o = halfSizeWindow(2);
    o.screenshotAtEnd = dir.file("window.png");
    ASSERT_EQ(runWindow(app, o), 0);
    o.headless = true;
    o.screenshotAtEnd = dir.file("headless.png");
    ASSERT_EQ(runHeadless(app, o), 0);
    Image a, b;
    ASSERT_TRUE(a.loadFile(dir.file("window.png")));
    ASSERT_TRUE(b.loadFile(dir.file("headless.png")));
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int k = 0; k < 3; ++k)
                if (std::abs(a.pixel(x, y)[k] - b.pixel(x, y)[k]) > 3) { ++differing; break; }
    EXPECT_LT(differing, a.width() * 2);  // at most the edges of the shapes
    EXPECT_EQ(a.pixel(10, 500)[2], 255);   // the blue quarter in the bottom-left
}
