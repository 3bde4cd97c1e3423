#pragma once
// The silent backend of headless runs and tests. It plays nothing, but keeps the
// state a listener would hear: music and effects "play" for each file's real
// duration, measured from the file, in the simulated time that update(dt) advances.
#include <map>
#include <string>
#include <vector>

#include "engine/services/audio/backend.h"

namespace ve::audio {

class NullBackend : public Backend {
public:
    const char* name() const override { return "null"; }

    bool loadMusic(const std::string& path) override;
    void unloadMusic() override;
    bool playMusic(bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return state_ == State::Playing; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }
    bool queueMusic(const std::string& path) override;
    void clearQueuedMusic() override { queuedPath_.clear(); }
    unsigned musicStarts() const override { return starts_; }

    bool loadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float volume) override;
    void stopAllEffects() override { effects_.clear(); }
    void unloadEffect(const std::string& path) override;

    void update(double dt) override;

    // What a test can look at.
    const std::string& musicPath() const { return musicPath_; }
    double musicDuration() const { return musicDuration_; }
    double musicPosition() const { return position_; }
    bool isMusicPaused() const { return state_ == State::Paused; }
    float musicVolume() const { return musicVolume_; }
    const std::string& queuedMusicPath() const { return queuedPath_; }
    int playingEffectCount() const { return static_cast<int>(effects_.size()); }
    bool isEffectLoaded(const std::string& path) const { return loadedEffects_.count(path) != 0; }

protected:
    enum class State { Stopped, Playing, Paused };
    struct PlayingEffect {
        unsigned id;
        double remaining;
        double duration;
        bool loop;
    };
    // A start of the music (a play, or the queued file following); tests hear of each.
    virtual void musicStarted(const std::string& path) { (void)path; }

    std::string musicPath_;
    double musicDuration_ = 0;
    std::string queuedPath_;  // empty when nothing is queued
    double queuedDuration_ = 0;
    unsigned starts_ = 0;
    bool musicLoaded_ = false;
    bool loop_ = false;
    State state_ = State::Stopped;
    double position_ = 0;
    float musicVolume_ = 1;
    std::map<std::string, double> loadedEffects_;
    std::vector<PlayingEffect> effects_;
    unsigned nextEffectId_ = 1;
};

}  // namespace ve::audio
