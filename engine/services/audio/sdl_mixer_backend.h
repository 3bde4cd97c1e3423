#pragma once
// The audio backend of the desktop: SDL2_mixer on the system's sound device.
// Music and effects in MP3, OGG and WAV.
#include <map>
#include <memory>
#include <string>

#include "engine/services/audio/backend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace ve::audio {

class SdlMixerBackend : public Backend {
public:
    // Opens the sound device; null (and one log line) when there is none.
    static std::unique_ptr<SdlMixerBackend> open();
    ~SdlMixerBackend() override;
    const char* name() const override { return "sdl_mixer"; }

    bool loadMusic(const std::string& path) override;
    void unloadMusic() override;
    bool playMusic(bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    bool queueMusic(const std::string& path) override;
    void clearQueuedMusic() override;
    unsigned musicStarts() const override { return starts_; }
    // Starts the queued music once the playing one has ended (the mixer may not be
    // called from its own thread, so the frame does it: a frame's wait at most).
    void update(double dt) override;

    bool loadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float volume) override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& path) override;

    // The decoder's length of the loaded music in seconds; negative when unknown.
    double musicDuration() const;

private:
    SdlMixerBackend() = default;
    _Mix_Music* music_ = nullptr;
    _Mix_Music* queued_ = nullptr;  // opened ahead, to follow music_
    bool started_ = false;          // music_ was played and not stopped since
    unsigned starts_ = 0;
    std::map<std::string, Mix_Chunk*> chunks_;
    unsigned nextId_ = 1;
};

}  // namespace ve::audio
