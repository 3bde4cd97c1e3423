#include "engine/ui/timeline.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/scene/action.h"
#include "engine/ui/widget.h"

namespace ve::ui {

namespace {
const char* const kTickKey = "ve.ui.timeline";
constexpr float kPi = 3.14159265358979f;
}  // namespace

float applyEasing(Easing e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (e) {
        case Easing::Linear: return t;
        case Easing::SineIn: return 1 - std::cos(t * kPi / 2);
        case Easing::SineOut: return std::sin(t * kPi / 2);
        case Easing::SineInOut: return -0.5f * (std::cos(kPi * t) - 1);
        case Easing::QuadIn: return t * t;
        case Easing::QuadOut: return t * (2 - t);
        case Easing::QuadInOut: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Easing::CubicIn: return t * t * t;
        case Easing::CubicOut: { float u = t - 1; return u * u * u + 1; }
        case Easing::CubicInOut: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = 2 * t - 2;
            return 0.5f * u * u * u + 1;
        }
        case Easing::BackIn: return ease::backIn(t);
        case Easing::BackOut: return ease::backOut(t);
        case Easing::BackInOut:
            return t < 0.5f ? ease::backIn(2 * t) / 2 : 0.5f + ease::backOut(2 * t - 1) / 2;
        case Easing::BounceOut: return ease::bounceOut(t);
        case Easing::Hold: return t >= 1 ? 1 : 0;
    }
    return t;
}

bool easingByName(const std::string& name, Easing& out) {
    static const std::map<std::string, Easing> names = {
        {"linear", Easing::Linear},       {"sineIn", Easing::SineIn},       {"sineOut", Easing::SineOut},
        {"sineInOut", Easing::SineInOut}, {"quadIn", Easing::QuadIn},       {"quadOut", Easing::QuadOut},
        {"quadInOut", Easing::QuadInOut}, {"cubicIn", Easing::CubicIn},     {"cubicOut", Easing::CubicOut},
        {"cubicInOut", Easing::CubicInOut}, {"backIn", Easing::BackIn},     {"backOut", Easing::BackOut},
        {"backInOut", Easing::BackInOut}, {"bounceOut", Easing::BounceOut}, {"hold", Easing::Hold},
    };
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

Animator* Animator::create(Widget* root, std::shared_ptr<const TimelineSet> timelines, const std::string& source) {
    return makeAutoreleased<Animator>(root, std::move(timelines), source);
}

Animator::Animator(Widget* root, std::shared_ptr<const TimelineSet> timelines, std::string source)
    : root_(root),
      timelines_(std::move(timelines)),
      source_(std::move(source)),
      // One key per player, so that a second player on the same layout runs beside the first.
      tickKey_(std::string(kTickKey) + "." + std::to_string(reinterpret_cast<uintptr_t>(this))) {}

Animator::~Animator() {
    if (current_) root_->unschedule(tickKey_);
}

const Timeline* Animator::find(const std::string& name) const {
    if (!timelines_) return nullptr;
    for (const Timeline& t : *timelines_)
        if (t.name == name) return &t;
    return nullptr;
}

std::string Animator::current() const { return current_ ? current_->name : std::string(); }

std::vector<std::string> Animator::names() const {
    std::vector<std::string> out;
    if (timelines_)
        for (const Timeline& t : *timelines_) out.push_back(t.name);
    return out;
}

bool Animator::play(const std::string& name, std::function<void()> done) {
    const Timeline* t = find(name);
    if (!t) {
        log("layout '%s': no animation '%s'", source_.c_str(), name.c_str());
        return false;
    }
    RefPtr<Animator> keep(this);
    stop();
    bound_.clear();
    for (const Track& track : t->tracks) {
        Widget* w = root_->findWidget(track.widget);
        if (!w) continue;  // taken out of the layout since it was loaded
        bound_.push_back({&track, w == root_ ? nullptr : RefPtr<Widget>(w), w});
    }
    current_ = t;
    elapsed_ = 0;
    done_ = std::move(done);
    apply(0);
    if (!root_->isScheduled(tickKey_)) root_->schedule([this](float dt) { tick(dt); }, tickKey_);
    return true;
}

void Animator::stop() {
    if (!current_) return;
    current_ = nullptr;
    bound_.clear();
    done_ = nullptr;
    root_->unschedule(tickKey_);
}

bool Animator::stop(const std::string& name) {
    if (!current_ || current_->name != name) return false;
    stop();
    return true;
}

void Animator::tick(float dt) {
    if (!current_) return;
    RefPtr<Animator> keep(this);
    elapsed_ += dt;
    float duration = current_->duration();
    if (current_->loop) {
        if (duration > 0) elapsed_ = std::fmod(elapsed_, duration);
        apply(elapsed_ * current_->fps);
        return;
    }
    if (elapsed_ + 1e-5f < duration) { apply(elapsed_ * current_->fps); return; }
    apply(static_cast<float>(current_->length));
    std::function<void()> done = std::move(done_);
    current_ = nullptr;
    bound_.clear();
    if (done) done();
    if (!current_) root_->unschedule(tickKey_);
}

namespace {

void applyTrack(const Track& track, Widget* w, float frame) {
    const std::vector<Keyframe>& keys = track.keys;
    if (keys.empty()) return;
    // The keyframe at or before `frame`, and the one after it.
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].frame <= frame) ++i;
    const Keyframe& a = keys[i];
    float v[2] = {a.value[0], a.value[1]};
    if (i + 1 < keys.size() && frame > a.frame) {
        const Keyframe& c = keys[i + 1];
        float e = applyEasing(a.easing, (frame - a.frame) / static_cast<float>(c.frame - a.frame));
        for (int k = 0; k < 2; ++k) v[k] = a.value[k] + (c.value[k] - a.value[k]) * e;
    }
    switch (track.property) {
        case TrackProperty::Position: w->setPosition(v[0], v[1]); break;
        case TrackProperty::Scale: w->setScale(v[0], v[1]); break;
        case TrackProperty::Rotation: w->setRotation(v[0]); break;
        case TrackProperty::Opacity:
            w->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v[0], 0.0f, 255.0f))));
            break;
        case TrackProperty::Visible: w->setVisible(a.value[0] != 0); break;
    }
}

}  // namespace

void Animator::apply(float frame) {
    for (const Bound& b : bound_) applyTrack(*b.track, b.widget, frame);
}

bool Animator::settle(const std::string& name) {
    const Timeline* t = find(name);
    if (!t) return false;
    for (const Track& track : t->tracks)
        if (Widget* w = root_->findWidget(track.widget)) applyTrack(track, w, static_cast<float>(t->length));
    return true;
}

}  // namespace ve::ui
