#pragma once
// The back key, keys and the wheel, the accelerometer channel and input-method text:
// dispatchers that the director feeds from the platform's events.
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

// Desktop keys, typed text and the mouse wheel: a window's keyboard and mouse, or the
// headless script's `key`, `type` and `wheel` commands. They take one path: the
// director hands each key event and each turn of the wheel to the key receivers, newest
// first (a text field that has the keyboard, a list dialog above its screen, the
// screen), until one uses it. An Escape or Backspace that no receiver uses is the back
// key (KeypadDispatcher). Typed text goes to the text field that has the keyboard.

// A key going down, the platform's repeat while it is held, and its release.
enum class KeyPhase { Pressed, Repeated, Released };

// A printable key is its lower-case ASCII character ('a'..'z', '0'..'9', ' ', '+', '-');
// the others have the codes below.
namespace key {
constexpr int Unknown = 0, Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Delete = 127;
constexpr int Plus = '+', Minus = '-';  // also the = key and the keypad's + and -
constexpr int Up = 0x100, Down = 0x101, Left = 0x102, Right = 0x103, PageUp = 0x104, PageDown = 0x105,
              Home = 0x106, End = 0x107, F5 = 0x108;
// The code of a key name as scripts write it ("Down", "pagedown", "Enter", "F5", "plus",
// "a"; any case); Unknown if none.
int fromName(const std::string& name);
}  // namespace key

struct KeyEvent {
    int code = key::Unknown;
    KeyPhase phase = KeyPhase::Pressed;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;  // Alt or the system key
    // Going down: a press or a held key's repeat.
    bool down() const { return phase != KeyPhase::Released; }
    // Held with Ctrl, Alt or the system key (a shortcut, not a key to type or move with).
    bool withCommandKey() const { return ctrl || alt; }
};

// One notch (or a fraction) of the mouse wheel at a world point; positive dy turns the
// wheel away from the user (towards earlier rows).
struct WheelEvent {
    Vec2 location;
    float dy = 0;
    bool ctrl = false;  // turned with Ctrl held: the zoom at the pointer
};

// A receiver of key events and the wheel. Each answers true when it used the event:
// then the receivers registered before it do not hear it.
class KeyboardDelegate {
public:
    virtual ~KeyboardDelegate() = default;
    virtual bool onKeyEvent(const KeyEvent&) { return false; }
    virtual bool onMouseWheel(const WheelEvent&) { return false; }
};

// The key receivers, newest first. A screen registers itself while it is on the stage,
// a list dialog while it is open above it, a text field while it has the keyboard.
class KeyboardDispatcher {
public:
    void addDelegate(KeyboardDelegate* d) { list_.add(d); }
    void removeDelegate(KeyboardDelegate* d) { list_.remove(d); }
    bool hasDelegate(const KeyboardDelegate* d) const { return list_.contains(d); }
    // Newest first until one uses it; whether one did.
    bool dispatchKeyEvent(const KeyEvent& e) {
        return list_.untilClaimedNewestFirst([&](KeyboardDelegate* d) { return d->onKeyEvent(e); });
    }
    bool dispatchWheel(const WheelEvent& e) {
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

// A receiver of input-method text (a text field with its keyboard open). While it has the
// keyboard it is also the newest key receiver: Backspace deletes backward, Enter ends the
// text (a line end, "\r"), and it keeps every other key (typed keys arrive as text) but
// Tab (Shift+Tab), which moves between fields, Escape, which stays the back key, and the
// keys it is asked to pass on to the receiver below it (passKeys).
class ImeDelegate : public KeyboardDelegate {
public:
    virtual void insertText(const std::string& utf8) {}
    virtual void deleteBackward() {}
    // Told when the dispatcher takes the keyboard away (another field attached).
    virtual void imeDetached() {}
    bool onKeyEvent(const KeyEvent& e) override;
    // Keys this field hands on while it has the keyboard (a list dialog's search field
    // passes the keys that move through the rows).
    void passKeys(std::vector<int> codes) { passed_ = std::move(codes); }
private:
    std::vector<int> passed_;
};

// At most one receiver has the keyboard; while it does, it is a key receiver of the
// keyboard dispatcher. The platform is told when text input starts and stops
// (SDL_StartTextInput and friends) through a hook.
class ImeDispatcher {
public:
    using KeyboardSwitch = std::function<void(bool open)>;
    explicit ImeDispatcher(KeyboardDispatcher& keys) : keys_(keys) {}
    void attach(ImeDelegate* d);
    void detach(ImeDelegate* d);
    ImeDelegate* attached() const { return attached_; }
    void dispatchInsertText(const std::string& utf8) { if (attached_) attached_->insertText(utf8); }
    void dispatchDeleteBackward() { if (attached_) attached_->deleteBackward(); }
    void setKeyboardSwitch(KeyboardSwitch s) { switch_ = std::move(s); }
private:
    KeyboardDispatcher& keys_;
    ImeDelegate* attached_ = nullptr;
    KeyboardSwitch switch_;
};

inline void ImeDispatcher::attach(ImeDelegate* d) {
    if (attached_ == d) return;
    ImeDelegate* previous = attached_;
    attached_ = d;
    if (previous) {
        keys_.removeDelegate(previous);
        previous->imeDetached();
    }
    if (d) keys_.addDelegate(d);
    if (switch_ && !previous) switch_(true);
}

inline void ImeDispatcher::detach(ImeDelegate* d) {
    if (!d || attached_ != d) return;
    attached_ = nullptr;
    keys_.removeDelegate(d);
    if (switch_) switch_(false);
}

}  // namespace ve
