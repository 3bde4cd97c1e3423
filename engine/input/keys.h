#pragma once
// The back key, the accelerometer channel and input-method text: dispatchers that the
// director feeds from the platform's events.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace ve {

// Generic list of receivers that tolerates removal while it is being walked.
template <class D>
class DelegateList {
public:
    void add(D* d) {
        for (auto& e : items_) if (e == d) return;
        items_.push_back(d);
    }
    void remove(D* d) {
        for (auto& e : items_) if (e == d) e = nullptr;
        if (!walking_) compact();
    }
    bool contains(const D* d) const {
        for (auto* e : items_) if (e == d) return true;
        return false;
    }
    size_t size() const { size_t n = 0; for (auto* e : items_) n += e != nullptr; return n; }
    // Asks receivers newest first until one answers true; whether one did.
    template <class F>
    bool untilClaimedNewestFirst(F&& f) {
        ++walking_;
        bool claimed = false;
        for (size_t i = items_.size(); i-- > 0 && !claimed;) if (items_[i]) claimed = f(items_[i]);
        if (--walking_ == 0) compact();
        return claimed;
    }
    // Calls f on each receiver, in registration order; ones added meanwhile wait for the next walk.
    template <class F>
    void forEach(F&& f) {
        ++walking_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i) if (items_[i]) f(items_[i]);
        if (--walking_ == 0) compact();
    }
private:
    void compact() { std::erase(items_, nullptr); }
    std::vector<D*> items_;
    int walking_ = 0;
};

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
};

// Every registered delegate hears the back key, in registration order.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* d) { list_.add(d); }
    void removeDelegate(KeypadDelegate* d) { list_.remove(d); }
    bool hasDelegate(const KeypadDelegate* d) const { return list_.contains(d); }
    void dispatchBack() { list_.forEach([](KeypadDelegate* d) { d->keyBackClicked(); }); }
private:
    DelegateList<KeypadDelegate> list_;
};

// Desktop keys beyond the back key (Escape), and the mouse wheel: a window's keyboard,
// or the headless script's `key` and `wheel` commands.
enum class KeyCode { Up, Down, PageUp, PageDown, Home, End, Enter, F5, R, Tab, BackTab, Left, Right, Space, Plus, Minus, Other };
// A key going down, the platform's repeat while it is held, and its release.
enum class KeyPhase { Pressed, Repeated, Released };

// The same keys as key events: every key (letters and digits too) with press and
// release and the repeat flag, for receivers that type ahead or must know which letter.
// A printable key is its lower-case ASCII character ('a'..'z', '0'..'9', ' '); the
// others have the codes below.
namespace key {
constexpr int Unknown = 0, Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Delete = 127;
constexpr int Up = 0x100, Down = 0x101, Left = 0x102, Right = 0x103, PageUp = 0x104, PageDown = 0x105,
              Home = 0x106, End = 0x107;
// The code of a key name as scripts write it ("Down", "pagedown", "Enter", "a"; any
// case); Unknown if none.
int fromName(const std::string& name);
}  // namespace key

struct KeyEvent {
    int code = key::Unknown;
    bool pressed = true;   // false: released
    bool repeat = false;   // an auto-repeat of a key held down
};

// One notch (or a fraction) of the mouse wheel at a world point; positive dy turns the
// wheel away from the user (towards earlier rows).
struct WheelEvent {
    Vec2 location;
    float dy = 0;
};

class KeyboardDelegate {
public:
    virtual ~KeyboardDelegate() = default;
    virtual void keyPressed(KeyCode key, bool ctrl) {}
    // A held key's repeat: a press again, unless the delegate wants to tell them apart.
    virtual void keyRepeated(KeyCode key, bool ctrl) { keyPressed(key, ctrl); }
    virtual void keyReleased(KeyCode key) {}
    // Wheel notches: positive away from the user (scrolls toward the start).
    virtual void mouseWheel(float lines) {}
    // Key events and the wheel at a point, newest receiver first: answer true when the
    // event was used, and receivers registered earlier do not hear it (a dialog on top
    // keeps its keys).
    virtual bool onKeyEvent(const KeyEvent&) { return false; }
    virtual bool onMouseWheel(const WheelEvent&) { return false; }
};

// keyPressed / mouseWheel: every registered delegate hears each key and wheel turn, in
// registration order. onKeyEvent / onMouseWheel: newest first until one uses it.
// Escape is the back key's (KeypadDispatcher) as well.
class KeyboardDispatcher {
public:
    void addDelegate(KeyboardDelegate* d) { list_.add(d); }
    void removeDelegate(KeyboardDelegate* d) { list_.remove(d); }
    bool hasDelegate(const KeyboardDelegate* d) const { return list_.contains(d); }
    void dispatchKey(KeyCode key, bool ctrl, KeyPhase phase = KeyPhase::Pressed) {
        list_.forEach([&](KeyboardDelegate* d) {
            if (phase == KeyPhase::Pressed) d->keyPressed(key, ctrl);
            else if (phase == KeyPhase::Repeated) d->keyRepeated(key, ctrl);
            else d->keyReleased(key);
        });
    }
    void dispatchWheel(float lines) { list_.forEach([&](KeyboardDelegate* d) { d->mouseWheel(lines); }); }
    bool dispatchKeyEvent(const KeyEvent& e) {
        return list_.untilClaimedNewestFirst([&](KeyboardDelegate* d) { return d->onKeyEvent(e); });
    }
    bool dispatchWheelAt(const WheelEvent& e) {
        return list_.untilClaimedNewestFirst([&](KeyboardDelegate* d) { return d->onMouseWheel(e); });
    }
private:
    DelegateList<KeyboardDelegate> list_;
};

class AccelerometerDelegate {
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void didAccelerate(double x, double y, double z, double timestamp) {}
};

// The platform reports raw values in m/s²; receivers get them in units of standard
// gravity (raw / 9.80665). The platform's sensor is switched through a hook.
class AccelerometerDispatcher {
public:
    static constexpr double kStandardGravity = 9.80665;
    using SensorSwitch = std::function<void(bool enabled, int sensor)>;

    void addDelegate(AccelerometerDelegate* d) { list_.add(d); }
    void removeDelegate(AccelerometerDelegate* d) { list_.remove(d); }
    bool hasDelegate(const AccelerometerDelegate* d) const { return list_.contains(d); }
    void dispatchRaw(double x, double y, double z, double timestamp) {
        const double g = kStandardGravity;
        list_.forEach([&](AccelerometerDelegate* d) { d->didAccelerate(x / g, y / g, z / g, timestamp); });
    }
    void setSensorSwitch(SensorSwitch s) { switch_ = std::move(s); }
    void switchSensor(bool enabled, int sensor) { if (switch_) switch_(enabled, sensor); }
private:
    DelegateList<AccelerometerDelegate> list_;
    SensorSwitch switch_;
};

// A receiver of input-method text (a text field with its keyboard open).
class ImeDelegate {
public:
    virtual ~ImeDelegate() = default;
    virtual void insertText(const std::string& utf8) {}
    virtual void deleteBackward() {}
    // Told when the dispatcher takes the keyboard away (another field attached).
    virtual void imeDetached() {}
};

// At most one receiver has the keyboard. The platform is told when text input starts
// and stops (SDL_StartTextInput and friends) through a hook.
class ImeDispatcher {
public:
    using KeyboardSwitch = std::function<void(bool open)>;
    void attach(ImeDelegate* d);
    void detach(ImeDelegate* d);
    ImeDelegate* attached() const { return attached_; }
    void dispatchInsertText(const std::string& utf8) { if (attached_) attached_->insertText(utf8); }
    void dispatchDeleteBackward() { if (attached_) attached_->deleteBackward(); }
    void setKeyboardSwitch(KeyboardSwitch s) { switch_ = std::move(s); }
private:
    ImeDelegate* attached_ = nullptr;
    KeyboardSwitch switch_;
};

inline void ImeDispatcher::attach(ImeDelegate* d) {
    if (attached_ == d) return;
    ImeDelegate* previous = attached_;
    attached_ = d;
    if (previous) previous->imeDetached();
    if (switch_ && !previous) switch_(true);
}

inline void ImeDispatcher::detach(ImeDelegate* d) {
    if (!d || attached_ != d) return;
    attached_ = nullptr;
    if (switch_) switch_(false);
}

}  // namespace ve
