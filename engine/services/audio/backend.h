#pragma once
// What an audio backend provides to the audio engine. Paths are full paths (the
// engine resolves resource names first). Music is one file at a time; effects are
// short sounds loaded by path and played over each other.
#include <string>

namespace ve::audio {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;

    // Loads the music file, replacing the one loaded before; false when it cannot be
    // played (missing, unreadable, not a known format).
    virtual bool loadMusic(const std::string& path) = 0;
    virtual void unloadMusic() = 0;
    // Plays the loaded music from its start; false when none is loaded.
    virtual bool playMusic(bool loop) = 0;
    virtual void stopMusic() = 0;  // keeps the loaded data
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music sounds: not before play, not while paused, not after its end.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0..1
    // Loads the file that follows the playing music: when that ends (not looping), the
    // backend starts this one at once, without waiting for a frame. False when it cannot
    // be played. Playing, stopping or loading music drops what is queued.
    virtual bool queueMusic(const std::string& path) = 0;
    virtual void clearQueuedMusic() = 0;
    // How many times music has started: each play, and each queued file that followed.
    virtual unsigned musicStarts() const = 0;

    virtual bool loadEffect(const std::string& path) = 0;
    // Plays a loaded (or loads and plays) effect; returns its id, 0 when it cannot.
    virtual unsigned playEffect(const std::string& path, bool loop, float volume) = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadEffect(const std::string& path) = 0;

    // Called once per frame with the frame's seconds.
    virtual void update(double dt) { (void)dt; }
};

}  // namespace ve::audio
