#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/platform/headless.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/surface_renderer.h"
#include "engine/scene/director.h"
#include "engine/scene/redraw.h"
#include "engine/services/user_default.h"

namespace ve {

namespace {

enum class Gesture { None, Touch, Pinch, Swipe };

// The longest an idle window sleeps without looking at the clock (services that keep
// time, such as audio playback ending, are stepped at least this often).
constexpr double kLongestSleep = 0.5;

struct MouseGestures {
    Gesture gesture = Gesture::None;
    Vec2 pressedAt;  // window pixels

    std::vector<std::pair<int, Vec2>> fingers(Vec2 m) const {
        if (gesture == Gesture::Pinch) {
            // Fingers mirrored about the press point, 60 pixels apart at the start.
            Vec2 d = m - pressedAt;
            float spread = std::max(4.0f, 30.0f + d.x - d.y);
            return {{0, pressedAt - Vec2(spread, 0)}, {1, pressedAt + Vec2(spread, 0)}};
        }
        if (gesture == Gesture::Swipe) return {{0, m - Vec2(20, 0)}, {1, m + Vec2(20, 0)}};
        return {{0, m}};
    }
};

// SDL's key to the engine's code (printable keys are their lower-case character).
int engineKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP: return key::Up;
        case SDLK_DOWN: return key::Down;
        case SDLK_LEFT: return key::Left;
        case SDLK_RIGHT: return key::Right;
        case SDLK_PAGEUP: return key::PageUp;
        case SDLK_PAGEDOWN: return key::PageDown;
        case SDLK_HOME: return key::Home;
        case SDLK_END: return key::End;
        case SDLK_RETURN: case SDLK_KP_ENTER: return key::Enter;
        case SDLK_ESCAPE: return key::Escape;
        case SDLK_BACKSPACE: return key::Backspace;
        case SDLK_TAB: return key::Tab;
        case SDLK_DELETE: return key::Delete;
        case SDLK_F5: return key::F5;
        case SDLK_PLUS: case SDLK_EQUALS: case SDLK_KP_PLUS: return key::Plus;
        case SDLK_MINUS: case SDLK_KP_MINUS: return key::Minus;
        default: break;
    }
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9) || k == SDLK_SPACE) return static_cast<int>(k);
    return key::Unknown;
}

// The window system: SDL's video, the window at the design aspect, and what draws into
// it. Null (with the reason on standard error) when there is no display.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;  // only when the window has no surface of its own
    std::unique_ptr<Renderer> renderer;
    bool videoOpen = false;

    ~Window() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        // Only what the window opened: a sound device opened meanwhile stays the audio engine's.
        if (videoOpen) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    bool open(const RunOptions& o) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "velmira: no window can be opened (%s); use --headless\n", SDL_GetError());
            return false;
        }
        videoOpen = true;
        // Without a display SDL falls back to drivers that show nothing; only a run that
        // asked for one (SDL_VIDEODRIVER, as tests do) may use them.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (invisible && !std::getenv("SDL_VIDEODRIVER")) {
            std::fprintf(stderr, "velmira: no display found; run with --headless\n");
            return false;
        }
        // Fit the design aspect into the usable display area.
        int w = o.width, h = o.height;
        if (w <= 0 || h <= 0) {
            SDL_Rect usable{0, 0, 614, 1024};
            SDL_GetDisplayUsableBounds(0, &usable);
            float design = 614.0f / 1024.0f;
            h = static_cast<int>(usable.h * 0.92f);
            w = static_cast<int>(std::lround(h * design));
            if (w > usable.w * 0.92f) { w = static_cast<int>(usable.w * 0.92f); h = static_cast<int>(std::lround(w / design)); }
        }
        window = SDL_CreateWindow("Velmira", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
        if (!window) {
            std::fprintf(stderr, "velmira: cannot open a window: %s\n", SDL_GetError());
            return false;
        }
        // The engine draws every frame itself; the window's own surface shows it without
        // starting a graphics driver. A window without one (no framebuffer in the video
        // driver) is drawn through SDL's renderer.
        if (SurfaceRenderer::windowHasSurface(window)) {
            renderer = std::make_unique<SurfaceRenderer>(window);
            return true;
        }
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl) {
            std::fprintf(stderr, "velmira: cannot draw into the window: %s\n", SDL_GetError());
            return false;
        }
        renderer = std::make_unique<SdlRenderer>(sdl);
        return true;
    }

    // After a change of the window's size: the frame follows the window's pixels.
    void followSize() {
        if (auto* surface = dynamic_cast<SurfaceRenderer*>(renderer.get())) surface->followWindow();
    }
};

}  // namespace

namespace {
std::atomic<SDL_Window*> openWindow{nullptr};
std::atomic<bool> frontWanted{false};  // asked before the window was open: done when it opens

void raiseIfWanted() {
    SDL_Window* w = openWindow.load();
    if (!w || !frontWanted.exchange(false)) return;
    log("Window: brought to the front at another start's request");
    SDL_RestoreWindow(w);
    SDL_RaiseWindow(w);
}
}  // namespace

void bringWindowToFront() {
    frontWanted = true;
    main_thread::post(raiseIfWanted);
}

int runWindow(Application& app, const RunOptions& o) {
    std::string error;
    if (!applyRunEnvironment(o, &error)) {
        std::fprintf(stderr, "velmira: %s\n", error.c_str());
        return 2;
    }
    Director& d = Director::instance();
    // Frames with nothing changed are neither drawn nor presented; between them the
    // loop sleeps until input, a posted task (its wake event) or the next timer.
    d.setDrawOnlyChanges(true);
    // The application launches (the splash is built, its pictures read) before the
    // window system is opened, for the first frame.
    int status = 0;
    if (!app.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "velmira: the application did not launch\n");
        status = 1;
    }
    Window win;
    if (status == 0 && !win.open(o)) status = 1;
    if (status == 0) {
        openWindow = win.window;
        raiseIfWanted();
    }
    {
        Renderer* renderer = win.renderer.get();  // null unless the window opened
        int outW = 1, outH = 1, winW = 1, winH = 1;
        float pxPerWinX = 1, pxPerWinY = 1;
        auto followWindowSize = [&] {
            win.followSize();
            SDL_GetWindowSize(win.window, &winW, &winH);
            outW = renderer->width();
            outH = renderer->height();
            pxPerWinX = static_cast<float>(outW) / std::max(1, winW);
            pxPerWinY = static_cast<float>(outH) / std::max(1, winH);
            d.setFrameSize(outW, outH);
        };
        if (status == 0) {
            followWindowSize();
            d.setRenderer(renderer);
            const Uint32 wakeEvent = SDL_RegisterEvents(1);
            if (wakeEvent != static_cast<Uint32>(-1)) {
                main_thread::setWakeHook([wakeEvent] {
                    SDL_Event wake{};
                    wake.type = wakeEvent;
                    SDL_PushEvent(&wake);
                });
            }
            // A text field that took the keyboard while launching keeps it.
            if (d.imeDispatcher().attached()) SDL_StartTextInput();
            else SDL_StopTextInput();
            d.imeDispatcher().setKeyboardSwitch([](bool open) { open ? SDL_StartTextInput() : SDL_StopTextInput(); });
        }
        // --frames / --seconds end a window run too (smoke runs); the last frame can be saved.
        long frameLimit = -1;
        if (o.frames) frameLimit = *o.frames;
        else if (o.seconds) frameLimit = static_cast<long>(std::ceil(*o.seconds / d.getAnimationInterval() - 1e-6));
        MouseGestures mouse;
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        bool minimised = false;
        double slept = 0;  // seconds the loop last waited with nothing to draw
        while (status == 0 && !d.isEnding()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT: d.end(); break;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                            // The director maps the design area into the new size (letterboxed
                            // by the application's policy); touches follow the same transform.
                            followWindowSize();
                        }
                        // The window's content may have been lost: show the picture again.
                        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                            redraw::request();
                        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouse.gesture != Gesture::None) {
                            // The button may be released elsewhere: the touches are cancelled.
                            int mx = 0, my = 0;
                            SDL_GetMouseState(&mx, &my);
                            d.queueTouches(TouchPhase::Cancelled, mouse.fingers({mx * pxPerWinX, my * pxPerWinY}));
                            mouse.gesture = Gesture::None;
                        }
                        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised) {
                            minimised = true;
                            app.applicationDidEnterBackground();
                        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) && minimised) {
                            minimised = false;
                            app.applicationWillEnterForeground();
                            last = SDL_GetPerformanceCounter();
                        }
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (e.button.button == SDL_BUTTON_LEFT && mouse.gesture == Gesture::None) {
                            SDL_Keymod mod = SDL_GetModState();
                            mouse.gesture = (mod & KMOD_CTRL) ? Gesture::Pinch : (mod & KMOD_SHIFT) ? Gesture::Swipe : Gesture::Touch;
                            mouse.pressedAt = {e.button.x * pxPerWinX, e.button.y * pxPerWinY};
                            d.queueTouches(TouchPhase::Began, mouse.fingers(mouse.pressedAt));
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        if (mouse.gesture != Gesture::None)
                            d.queueTouches(TouchPhase::Moved, mouse.fingers({e.motion.x * pxPerWinX, e.motion.y * pxPerWinY}));
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (e.button.button == SDL_BUTTON_LEFT && mouse.gesture != Gesture::None) {
                            d.queueTouches(TouchPhase::Ended, mouse.fingers({e.button.x * pxPerWinX, e.button.y * pxPerWinY}));
                            mouse.gesture = Gesture::None;
                        }
                        break;
                    case SDL_KEYDOWN:
                    case SDL_KEYUP: {
                        // The back key of a device that has one; every other key is a key event.
                        if (e.key.keysym.sym == SDLK_AC_BACK) {
                            if (e.type == SDL_KEYDOWN) d.queueBack();
                            break;
                        }
                        KeyEvent k;
                        k.code = engineKey(e.key.keysym.sym);
                        if (k.code == key::Unknown) break;
                        k.phase = e.type == SDL_KEYUP ? KeyPhase::Released
                                  : e.key.repeat      ? KeyPhase::Repeated
                                                      : KeyPhase::Pressed;
                        const Uint16 mod = e.key.keysym.mod;
                        k.ctrl = (mod & KMOD_CTRL) != 0;
                        k.shift = (mod & KMOD_SHIFT) != 0;
                        k.alt = (mod & (KMOD_ALT | KMOD_GUI)) != 0;
                        d.queueKey(k);
                        break;
                    }
                    case SDL_MOUSEWHEEL: {
                        float lines = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
                        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
                        if (lines == 0) break;
                        // With Ctrl held the wheel is the zoom at the pointer.
                        int mx = 0, my = 0;
                        SDL_GetMouseState(&mx, &my);
                        d.queueWheel({mx * pxPerWinX, my * pxPerWinY}, lines, (SDL_GetModState() & KMOD_CTRL) != 0);
                        break;
                    }
                    case SDL_TEXTINPUT:
                        if (d.imeDispatcher().attached()) d.queueText(e.text.text);
                        break;
                    default: break;
                }
            }
            if (!d.isAnimating()) { SDL_WaitEventTimeout(nullptr, 100); continue; }
            Uint64 now = SDL_GetPerformanceCounter();
            // A long step is cut short (a stopped process), but not below the time slept.
            double dt = std::clamp((now - last) / freq, 0.0, std::max(0.25, slept + 0.05));
            last = now;
            const uint64_t drawsBefore = d.drawCount();
            d.mainLoop(static_cast<float>(dt));
            const bool drew = d.drawCount() != drawsBefore;
            if (frameLimit >= 0 && static_cast<long>(d.frameCount()) >= std::max(1L, frameLimit)) {
                if (!o.screenshotAtEnd.empty()) {
                    d.drawScene(*renderer);  // the presented buffer cannot be read back: draw it once more
                    std::string why;
                    if (!renderer->readPixels().savePng(o.screenshotAtEnd, &why)) {
                        std::fprintf(stderr, "velmira: cannot write screenshot '%s': %s\n", o.screenshotAtEnd.c_str(), why.c_str());
                        status = 3;
                    }
                }
                break;
            }
            // Without vsync, keep to the frame interval; with nothing drawn, sleep until
            // the next timer or input (a per-frame callback wakes the next frame).
            double spent = (SDL_GetPerformanceCounter() - now) / freq;
            double rest = d.getAnimationInterval() - spent;
            slept = 0;
            if (!drew && frameLimit < 0) {
                double wait = std::max(rest, std::min(d.secondsToNextWake(), kLongestSleep));
                if (wait > 0.001) {
                    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * 1000)));
                    slept = wait;
                }
            } else if (rest > 0.002) {
                SDL_Delay(static_cast<Uint32>(rest * 1000 * 0.9));
            }
        }
        openWindow = nullptr;
        if (status == 0) app.applicationWillTerminate();
        main_thread::setWakeHook(nullptr);
        d.reset();
        d.setDrawOnlyChanges(false);
        d.setRenderer(nullptr);
        d.imeDispatcher().setKeyboardSwitch(nullptr);
    }
    UserDefault::instance().flush();
    return status;
}

}  // namespace ve
