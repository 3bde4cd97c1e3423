#pragma once
// The director: the running scene and the scene stack, the design resolution, the
// frame interval, and one frame of the engine.
//
// One frame (mainLoop):
//   queued input → touches, back key, keys, wheel, accelerometer, text   (dispatched in arrival order)
//   → scheduler (per-frame callbacks) → actions → services (audio time, the host's timed answers)
//   → main-thread tasks (finished HTTP answers, asynchronous texture loads)
//   → scene switch (a scene replaced, pushed or popped during the frame takes over here)
//   → draw → present → drain the autorelease pool.
// A director that draws only changes (the window) skips draw and present when nothing
// raised the redraw flag (engine/scene/redraw.h) since the last drawn frame; the
// window then sleeps for secondsToNextWake().
// A pinned clock (ve::Clock) moves forward by each frame's dt.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/image/image.h"
#include "engine/input/keys.h"
#include "engine/input/touch.h"
#include "engine/scene/action.h"
#include "engine/scene/scheduler.h"

namespace ve {

class Renderer;
class Scene;

// How the design area maps onto the window. ExactFit stretches it to the whole window
// in both directions; ShowAll scales it uniformly to the largest size that fits and
// centres it, the bars beside it (letterbox) drawn in the clear colour.
enum class ResolutionPolicy { ExactFit, ShowAll };

// Platform input, in window pixels (y down), waiting for the next frame.
struct InputEvent {
    enum class Kind { Touch, Back, Accelerometer, Text, DeleteBackward, Key, Wheel } kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;
    std::vector<std::pair<int, Vec2>> touches;  // id, window pixel position (Wheel: the pointer's)
    double x = 0, y = 0, z = 0, timestamp = 0;  // raw accelerometer values
    std::string text;
    KeyEvent key;
    float wheel = 0;  // Wheel: notches
};

class Director {
public:
    static Director& instance();

    // ---- design resolution and window
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    // The design size in points (614 × 1024 once launched): the "window size" screens lay out by.
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // The window's size in pixels (set by the backend).
    void setFrameSize(int width, int height) { frameWidth_ = width; frameHeight_ = height; }
    int frameWidth() const { return frameWidth_; }
    int frameHeight() const { return frameHeight_; }
    // Window pixels (y down) ↔ world points (y up).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& worldPoint) const;
    // World points → pixels of a target of the given size (by the resolution policy).
    AffineTransform worldToPixels(int width, int height) const;
    // The design area in pixels of a target of the given size (x, y from the top-left).
    Rect designRectInPixels(int width, int height) const;
    ResolutionPolicy resolutionPolicy() const { return policy_; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void setClearColor(Color4B c) { clearColor_ = c; }
    Color4B getClearColor() const { return clearColor_; }

    // ---- scenes
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_.get(); }
    size_t sceneStackSize() const { return stack_.size(); }

    // ---- the frame
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    void mainLoop(float dt);
    // Draws the running scene into the renderer's current target (also used by off-screen drawing).
    void drawScene(Renderer& renderer);
    uint64_t frameCount() const { return frames_; }
    // Draw a frame only when something changed since the last one (the window), or
    // every frame (headless runs and off-screen tests: the default).
    void setDrawOnlyChanges(bool on) { drawOnlyChanges_ = on; }
    bool drawsOnlyChanges() const { return drawOnlyChanges_; }
    // Frames drawn and presented so far.
    uint64_t drawCount() const { return draws_; }
    // Seconds until the next frame has something to do: 0 when a change, input, an
    // action or a per-frame callback waits; the time to the next timer or the host's
    // next timed step (a compass reading) otherwise; infinity when nothing is scheduled
    // (only input or a posted task can wake it).
    double secondsToNextWake() const;
    // Seconds of simulated time stepped so far.
    double totalTime() const { return totalTime_; }

    // The frame loop is asked to stop (the program ends after the frame).
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    // Background / foreground: a paused director steps nothing until resumed.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // ---- input from the platform (dispatched at the start of the next frame)
    void queueEvent(InputEvent e) { input_.push_back(std::move(e)); }
    void queueTouches(TouchPhase phase, std::vector<std::pair<int, Vec2>> viewTouches);
    void queueBack();
    void queueAccelerometer(double x, double y, double z, double timestamp);
    void queueText(const std::string& utf8);
    void queueDeleteBackward();
    // A key (key::Down, 'a', ...) going down, repeating or going up.
    void queueKey(const KeyEvent& e);
    void queueKey(int code, KeyPhase phase = KeyPhase::Pressed) { queueKey(KeyEvent{code, phase}); }
    // The wheel turned by dy notches with the pointer at a window pixel (with Ctrl held:
    // the zoom there).
    void queueWheel(Vec2 viewPoint, float dy, bool ctrl = false);
    // Dispatches what is queued now (mainLoop does this first).
    void dispatchInput();
    // Touches currently down, by id.
    const std::map<int, RefPtr<Touch>>& activeTouches() const { return touches_; }

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    TouchDispatcher& touchDispatcher() { return touchDispatcher_; }
    KeypadDispatcher& keypadDispatcher() { return keypad_; }
    AccelerometerDispatcher& accelerometerDispatcher() { return accelerometer_; }
    ImeDispatcher& imeDispatcher() { return ime_; }
    KeyboardDispatcher& keyboardDispatcher() { return keyboard_; }

    // A picture of the running scene as drawn in the renderer's frame (empty without renderer).
    Image screenshot();

    // Ends every scene and forgets all state (tests and the end of a run).
    void reset();

private:
    Director();
    void applyPendingScene();

    Size designSize_{614, 1024};
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    int frameWidth_ = 614, frameHeight_ = 1024;
    double interval_ = 1.0 / 60;
    Color4B clearColor_{0, 0, 0, 255};
    Renderer* renderer_ = nullptr;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool nextIsPop_ = false;
    bool nextKeepsOld_ = false;  // push: the old scene leaves the stage but stays alive

    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touchDispatcher_;
    KeypadDispatcher keypad_;
    AccelerometerDispatcher accelerometer_;
    KeyboardDispatcher keyboard_;
    ImeDispatcher ime_{keyboard_};
    std::vector<InputEvent> input_;
    std::map<int, RefPtr<Touch>> touches_;

    uint64_t frames_ = 0;
    uint64_t draws_ = 0;
    bool drawOnlyChanges_ = false;
    double totalTime_ = 0;
    bool ending_ = false;
    bool animating_ = true;
};

}  // namespace ve
