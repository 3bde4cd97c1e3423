#pragma once
// Named timeline animations of a layout: per-widget tracks of keyframes for position,
// scale, rotation, opacity and visibility, each keyframe with the easing that leads
// to the next one, at the file's frame rate (docs/layout-format.md).
//
// Playing: play(name, done) shows frame 0 at once; each later frame of the director
// adds its dt, and the animation ends exactly on its last keyframes when the elapsed
// time reaches its length. `done` is then called, on that frame (never from inside
// play). One animation plays at a time per layout: playing another one stops the
// current one where it is, without calling its `done`; stop() does the same. A
// looping animation starts over at its end and never calls `done`. Tracks find their
// widgets by name in the layout when the animation starts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ref.h"

namespace ve::ui {

class Widget;

enum class Easing {
    Linear, SineIn, SineOut, SineInOut, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut,
    BackIn, BackOut, BackInOut, BounceOut, Hold
};
// The curve (0 → 0, 1 → 1); Hold stays at 0 until the next keyframe.
float applyEasing(Easing e, float t);
// "linear", "sineIn", ... "bounceOut", "hold"; false for an unknown name.
bool easingByName(const std::string& name, Easing& out);

struct Keyframe {
    int frame = 0;
    float value[2] = {0, 0};  // x/y for position and scale; [0] for the others
    Easing easing = Easing::Linear;
};

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible };

struct Track {
    std::string widget;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // frame ascending
};

struct Timeline {
    std::string name;
    float fps = 60;
    int length = 0;  // frames; at least the last keyframe
    bool loop = false;
    std::vector<Track> tracks;
    float duration() const { return fps > 0 ? length / fps : 0; }
};

using TimelineSet = std::vector<Timeline>;

class Animator : public Ref {
public:
    // Drives the timelines on the layout under `root` (not retained: the root owns it);
    // `source` names the layout file in log lines. Further players of the same timelines
    // may drive the same layout, each playing one animation at a time.
    static Animator* create(Widget* root, std::shared_ptr<const TimelineSet> timelines, const std::string& source);
    Animator(Widget* root, std::shared_ptr<const TimelineSet> timelines, std::string source);
    ~Animator() override;

    // False, with a log line, when there is no animation of that name.
    bool play(const std::string& name, std::function<void()> done = {});
    void stop();
    // Stops the named animation if it is the one playing.
    bool stop(const std::string& name);
    // Puts the widgets of the named animation where its last keyframes leave them, at
    // once, without disturbing the animation playing (false when there is none of that name).
    bool settle(const std::string& name);
    bool has(const std::string& name) const { return find(name) != nullptr; }
    bool isPlaying() const { return current_ != nullptr; }
    // The animation playing, or empty.
    std::string current() const;
    std::vector<std::string> names() const;
    const std::shared_ptr<const TimelineSet>& data() const { return timelines_; }
    const std::string& source() const { return source_; }

private:
    struct Bound { const Track* track; RefPtr<Widget> keep; Widget* widget; };
    const Timeline* find(const std::string& name) const;
    void tick(float dt);
    void apply(float frame);

    Widget* root_;
    std::shared_ptr<const TimelineSet> timelines_;
    std::string source_;
    const Timeline* current_ = nullptr;
    std::vector<Bound> bound_;
    float elapsed_ = 0;
    std::function<void()> done_;
    std::string tickKey_;
};

}  // namespace ve::ui
