#pragma once
// The audio engine: background music (one file at a time) and sound effects, on a
// backend chosen once per run: SDL2_mixer on the sound device, or the null backend
// (silent, with playback time simulated by update(dt)) for headless runs, tests and
// machines without sound. Names are resource names or full paths.
#include <memory>
#include <string>

#include "engine/services/audio/backend.h"

namespace ve {

class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Background music. Play does not loop unless asked; stop keeps the loaded data,
    // so playing the same file again needs no new load.
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    // Gapless music: the file that follows the one playing is loaded now, and the
    // backend starts it the moment the playing one ends. False when it cannot be
    // played. Playing or stopping music drops it.
    bool queueBackgroundMusic(const std::string& path);
    void clearQueuedBackgroundMusic();
    // How many times music has started (plays and queued files that followed): a
    // change tells the caller that its queued file is the one playing.
    unsigned backgroundMusicStarts() const { return backend_ ? backend_->musicStarts() : 0; }
    // 0..1; values outside are clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Effects: returns the id of the playing sound, 0 when it cannot be played.
    void preloadEffect(const std::string& path);
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopAllEffects();
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

    // Advances the null backend's simulated time; the frame loop calls it with dt.
    void update(double dt);

    // The backend: chosen by the setting "audio.backend" (auto: the sound device when it
    // opens, else null; sdl; null) when the first sound is loaded or played (stopping,
    // pausing or asking about sound before that opens nothing), or set here.
    void useBackend(std::unique_ptr<audio::Backend> backend);
    void useNullBackend();
    bool isOpen() const { return backend_ != nullptr; }
    // Lets the backend go (the device closes); the next sound chooses one again.
    void close();
    static void defineSettings();
    audio::Backend& backend();

private:
    AudioEngine() = default;
    std::string resolve(const std::string& path) const;

    std::unique_ptr<audio::Backend> backend_;
    std::string musicPath_;  // full path of the loaded music, empty when none
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace ve
