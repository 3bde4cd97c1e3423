#include "engine/scene/director.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/render/renderer.h"
#include "engine/scene/layer.h"
#include "engine/scene/redraw.h"
#include "engine/services/clock.h"
#include "engine/services/services_update.h"

namespace ve {

Director& Director::instance() {
    static Director* d = new Director();  // lives for the process: nodes may outlive static destruction
    return *d;
}

Director::Director() = default;

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = {width, height};
    policy_ = policy;
}

Rect Director::designRectInPixels(int width, int height) const {
    float sx = designSize_.width > 0 ? width / designSize_.width : 1;
    float sy = designSize_.height > 0 ? height / designSize_.height : 1;
    if (policy_ == ResolutionPolicy::ExactFit) return {0, 0, static_cast<float>(width), static_cast<float>(height)};
    const float s = std::min(sx, sy);
    const float w = designSize_.width * s, h = designSize_.height * s;
    return {std::floor((width - w) / 2), std::floor((height - h) / 2), w, h};
}

Vec2 Director::convertToGL(const Vec2& v) const {
    const Rect r = designRectInPixels(frameWidth_, frameHeight_);
    float sx = r.size.width > 0 ? designSize_.width / r.size.width : 1;
    float sy = r.size.height > 0 ? designSize_.height / r.size.height : 1;
    return {(v.x - r.origin.x) * sx, (r.origin.y + r.size.height - v.y) * sy};
}

Vec2 Director::convertToUI(const Vec2& w) const {
    const Rect r = designRectInPixels(frameWidth_, frameHeight_);
    float sx = designSize_.width > 0 ? r.size.width / designSize_.width : 1;
    float sy = designSize_.height > 0 ? r.size.height / designSize_.height : 1;
    return {r.origin.x + w.x * sx, r.origin.y + r.size.height - w.y * sy};
}

AffineTransform Director::worldToPixels(int width, int height) const {
    const Rect r = designRectInPixels(width, height);
    float sx = designSize_.width > 0 ? r.size.width / designSize_.width : 1;
    float sy = designSize_.height > 0 ? r.size.height / designSize_.height : 1;
    return AffineTransform{sx, 0, 0, -sy, r.origin.x, r.origin.y + r.size.height};
}

// ---- scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) { replaceScene(scene); return; }
    stack_.emplace_back(scene);
    next_ = scene;
    nextKeepsOld_ = false;
    applyPendingScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) { runWithScene(scene); return; }
    stack_.back() = scene;
    next_ = scene;
    nextKeepsOld_ = false;
    nextIsPop_ = false;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    stack_.emplace_back(scene);
    next_ = scene;
    nextKeepsOld_ = true;
    nextIsPop_ = false;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.pop_back();
    if (stack_.empty()) { end(); return; }
    next_ = stack_.back();
    nextKeepsOld_ = false;
    nextIsPop_ = true;
}

void Director::applyPendingScene() {
    if (!next_) return;
    RefPtr<Scene> incoming = std::move(next_);
    next_ = nullptr;
    RefPtr<Scene> outgoing = running_;
    if (outgoing == incoming) return;
    if (outgoing) {
        outgoing->onExit();
        if (!nextKeepsOld_) outgoing->cleanup();
    }
    running_ = incoming;
    redraw::request();
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    nextKeepsOld_ = false;
    nextIsPop_ = false;
}

// ---- input

void Director::queueTouches(TouchPhase phase, std::vector<std::pair<int, Vec2>> viewTouches) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.phase = phase;
    e.touches = std::move(viewTouches);
    input_.push_back(std::move(e));
}

void Director::queueBack() { InputEvent e; e.kind = InputEvent::Kind::Back; input_.push_back(std::move(e)); }

void Director::queueAccelerometer(double x, double y, double z, double timestamp) {
    InputEvent e;
    e.kind = InputEvent::Kind::Accelerometer;
    e.x = x; e.y = y; e.z = z; e.timestamp = timestamp;
    input_.push_back(std::move(e));
}

void Director::queueText(const std::string& utf8) {
    InputEvent e; e.kind = InputEvent::Kind::Text; e.text = utf8; input_.push_back(std::move(e));
}

void Director::queueDeleteBackward() {
    InputEvent e; e.kind = InputEvent::Kind::DeleteBackward; input_.push_back(std::move(e));
}

void Director::queueKey(const KeyEvent& key) {
    InputEvent e; e.kind = InputEvent::Kind::Key; e.key = key; input_.push_back(std::move(e));
}

void Director::queueWheel(Vec2 viewPoint, float dy, bool ctrl) {
    InputEvent e; e.kind = InputEvent::Kind::Wheel; e.touches = {{0, viewPoint}}; e.wheel = dy; e.key.ctrl = ctrl;
    input_.push_back(std::move(e));
}

void Director::dispatchInput() {
    std::vector<InputEvent> events;
    events.swap(input_);
    // A handler may change what is drawn; a sensor reading draws only through what its
    // handler changes (a compass held still turns nothing).
    for (const auto& e : events)
        if (e.kind != InputEvent::Kind::Accelerometer) {
            redraw::request();
            break;
        }
    for (auto& e : events) {
        switch (e.kind) {
            case InputEvent::Kind::Touch: {
                TouchList list;
                std::vector<RefPtr<Touch>> keep;  // alive through the dispatch even once ended
                for (auto& [id, view] : e.touches) {
                    Vec2 world = convertToGL(view);
                    auto it = touches_.find(id);
                    RefPtr<Touch> t;
                    if (e.phase == TouchPhase::Began) {
                        if (it != touches_.end()) continue;  // already down: a platform repeat
                        t = RefPtr<Touch>::adopt(new Touch(id));
                        t->setStart(world, view);
                        touches_[id] = t;
                    } else {
                        if (it == touches_.end()) continue;  // never began: nothing to continue
                        t = it->second;
                        t->moveTo(world, view);
                        if (e.phase != TouchPhase::Moved) touches_.erase(it);
                    }
                    keep.push_back(t);
                    list.push_back(t.get());
                }
                touchDispatcher_.dispatch(e.phase, list);
                break;
            }
            case InputEvent::Kind::Back: keypad_.dispatchBack(); break;
            case InputEvent::Kind::Accelerometer: accelerometer_.dispatchRaw(e.x, e.y, e.z, e.timestamp); break;
            case InputEvent::Kind::Text: ime_.dispatchInsertText(e.text); break;
            case InputEvent::Kind::DeleteBackward: ime_.dispatchDeleteBackward(); break;
            case InputEvent::Kind::Key:
                // Escape, and Backspace where no text field takes it, is the back key.
                if (!keyboard_.dispatchKeyEvent(e.key) && e.key.down() &&
                    (e.key.code == key::Escape || e.key.code == key::Backspace))
                    keypad_.dispatchBack();
                break;
            case InputEvent::Kind::Wheel: keyboard_.dispatchWheel({convertToGL(e.touches[0].second), e.wheel, e.key.ctrl}); break;
        }
    }
}

// ---- frame

void Director::mainLoop(float dt) {
    if (!animating_) return;
    dispatchInput();
    const uint64_t timedBefore = scheduler_.timedRuns();
    scheduler_.update(dt);
    if (scheduler_.timedRuns() != timedBefore) redraw::request();
    if (actions_.hasRunningActions()) redraw::request();  // each step moves something
    actions_.update(dt * scheduler_.timeScale());
    updateServices(dt);  // simulated audio time, the host's timed answers
    if (main_thread::runPending() > 0) redraw::request();  // a texture or an answer arrived
    applyPendingScene();
    if (renderer_ && (!drawOnlyChanges_ || redraw::pending())) {
        renderer_->resetStats();
        drawScene(*renderer_);
        renderer_->present();
        redraw::clear();
        ++draws_;
    }
    Clock::instance().advance(dt);
    totalTime_ += dt;
    ++frames_;
    AutoreleasePool::current().drain();
}

double Director::secondsToNextWake() const {
    if (!animating_) return std::numeric_limits<double>::infinity();
    if (redraw::pending() || !input_.empty() || next_ || ending_ || main_thread::pendingCount() > 0) return 0;
    if (actions_.hasRunningActions()) return 0;
    return std::min(scheduler_.secondsToNextRun(), secondsToNextServicesUpdate());
}

void Director::drawScene(Renderer& renderer) {
    renderer.clear(clearColor_);
    if (!running_) return;
    // Letterboxed: what lies outside the design area (a dialog sliding in) stays off the bars.
    const Rect area = designRectInPixels(renderer.width(), renderer.height());
    const bool bars = area.size.width < renderer.width() || area.size.height < renderer.height();
    if (bars) {
        renderer.pushClip({static_cast<int>(area.origin.x), static_cast<int>(area.origin.y),
                           static_cast<int>(std::lround(area.maxX())), static_cast<int>(std::lround(area.maxY()))});
    }
    running_->visit(renderer, worldToPixels(renderer.width(), renderer.height()), 255);
    if (bars) renderer.popClip();
}

Image Director::screenshot() {
    if (!renderer_) return {};
    return renderer_->readPixels();
}

void Director::reset() {
    next_ = nullptr;
    if (running_) {
        RefPtr<Scene> s = running_;
        running_ = nullptr;
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    for (auto& s : stack_) if (s) s->cleanup();
    stack_.clear();
    input_.clear();
    touches_.clear();
    actions_.removeAllActions();
    scheduler_.unscheduleEverything();
    touchDispatcher_.removeAll();
    ending_ = false;
    animating_ = true;
    frames_ = 0;
    draws_ = 0;
    totalTime_ = 0;
    redraw::request();
    AutoreleasePool::current().drain();
}

}  // namespace ve
