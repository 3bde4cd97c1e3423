#include "engine/services/audio/null_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/services/audio/duration.h"

namespace ve::audio {

bool NullBackend::loadMusic(const std::string& path) {
    unloadMusic();
    queuedPath_.clear();
    auto d = durationOfFile(path);
    if (!d) return false;
    musicPath_ = path;
    musicDuration_ = *d;
    musicLoaded_ = true;
    return true;
}

void NullBackend::unloadMusic() {
    state_ = State::Stopped;
    musicLoaded_ = false;
    musicPath_.clear();
    musicDuration_ = 0;
    position_ = 0;
}

bool NullBackend::playMusic(bool loop) {
    if (!musicLoaded_) return false;
    queuedPath_.clear();
    loop_ = loop;
    position_ = 0;
    ++starts_;
    musicStarted(musicPath_);
    // A file without samples ends as soon as it starts.
    state_ = musicDuration_ > 0 ? State::Playing : State::Stopped;
    return true;
}

bool NullBackend::queueMusic(const std::string& path) {
    auto d = durationOfFile(path);
    if (!d) return false;
    queuedPath_ = path;
    queuedDuration_ = *d;
    return true;
}

void NullBackend::stopMusic() {
    queuedPath_.clear();
    state_ = State::Stopped;
    position_ = 0;
}

void NullBackend::pauseMusic() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void NullBackend::resumeMusic() {
    if (state_ == State::Paused) state_ = State::Playing;
}

bool NullBackend::loadEffect(const std::string& path) {
    if (loadedEffects_.count(path)) return true;
    auto d = durationOfFile(path);
    if (!d) return false;
    loadedEffects_[path] = *d;
    return true;
}

unsigned NullBackend::playEffect(const std::string& path, bool loop, float volume) {
    (void)volume;
    if (!loadEffect(path)) return 0;
    double d = loadedEffects_[path];
    unsigned id = nextEffectId_++;
    if (d > 0) effects_.push_back({id, d, d, loop});
    return id;
}

void NullBackend::unloadEffect(const std::string& path) {
    loadedEffects_.erase(path);
}

void NullBackend::update(double dt) {
    if (dt <= 0) return;
    if (state_ == State::Playing) {
        position_ += dt;
        if (position_ >= musicDuration_) {
            if (loop_) {
                position_ = std::fmod(position_, musicDuration_);
            } else if (!queuedPath_.empty()) {
                // The queued file goes on from the very instant this one ended.
                const double over = position_ - musicDuration_;
                musicPath_ = std::move(queuedPath_);
                queuedPath_.clear();
                musicDuration_ = queuedDuration_;
                position_ = over;
                ++starts_;
                musicStarted(musicPath_);
                if (position_ >= musicDuration_) {  // shorter than the rest of the frame
                    state_ = State::Stopped;
                    position_ = 0;
                }
            } else {
                state_ = State::Stopped;
                position_ = 0;
            }
        }
    }
    for (auto& e : effects_) {
        e.remaining -= dt;
        if (e.loop)
            while (e.remaining <= 0) e.remaining += e.duration;
    }
    effects_.erase(std::remove_if(effects_.begin(), effects_.end(), [](const PlayingEffect& e) { return e.remaining <= 0; }),
                   effects_.end());
}

}  // namespace ve::audio
