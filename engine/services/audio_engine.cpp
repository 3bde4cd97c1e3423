#include "engine/services/audio_engine.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/services/audio/null_backend.h"
#include "engine/services/audio/sdl_mixer_backend.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"

namespace ve {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine* engine = new AudioEngine();  // lives for the process
    return *engine;
}

void AudioEngine::useBackend(std::unique_ptr<audio::Backend> backend) {
    backend_ = std::move(backend);
    musicPath_.clear();
    backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::useNullBackend() { useBackend(std::make_unique<audio::NullBackend>()); }

void AudioEngine::close() {
    backend_.reset();
    musicPath_.clear();
}

audio::Backend& AudioEngine::backend() {
    if (!backend_) {
        defineSettings();
        std::string choice = Config::instance().get("audio.backend");
        std::unique_ptr<audio::Backend> chosen;
        if (choice != "null") chosen = audio::SdlMixerBackend::open();
        if (!chosen) {
            if (choice == "sdl") log("Audio: the sound device is not available; playing silently");
            chosen = std::make_unique<audio::NullBackend>();
        }
        log("Audio: %s backend", chosen->name());
        useBackend(std::move(chosen));
    }
    return *backend_;
}

std::string AudioEngine::resolve(const std::string& path) const {
    std::string full = FileUtils::instance().fullPathForFilename(path);
    return full.empty() ? path : full;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    std::string full = resolve(path);
    if (full == musicPath_) return;
    musicPath_ = backend().loadMusic(full) ? full : std::string();
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    std::string full = resolve(path);
    if (full != musicPath_) {
        musicPath_.clear();
        if (!backend().loadMusic(full)) return;  // nothing plays
        musicPath_ = full;
    }
    backend().playMusic(loop);
}

// Stopping, pausing or asking about sound before any has played opens no device.
void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!backend_) return;
    backend_->stopMusic();
    if (releaseData) {
        backend_->unloadMusic();
        musicPath_.clear();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (backend_) backend_->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    if (backend_) backend_->resumeMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() { return backend_ && backend_->isMusicPlaying(); }

bool AudioEngine::queueBackgroundMusic(const std::string& path) {
    if (!backend().queueMusic(resolve(path))) return false;
    // Once the queued file follows, the loaded music is no longer the one named here.
    musicPath_.clear();
    return true;
}

void AudioEngine::clearQueuedBackgroundMusic() {
    if (backend_) backend_->clearQueuedMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);  // a backend opened later takes it too
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

void AudioEngine::preloadEffect(const std::string& path) { backend().loadEffect(resolve(path)); }

unsigned AudioEngine::playEffect(const std::string& path, bool loop) {
    return backend().playEffect(resolve(path), loop, effectsVolume_);
}

void AudioEngine::stopAllEffects() {
    if (backend_) backend_->stopAllEffects();
}
void AudioEngine::unloadEffect(const std::string& path) {
    if (backend_) backend_->unloadEffect(resolve(path));
}
void AudioEngine::setEffectsVolume(float volume) { effectsVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioEngine::update(double dt) {
    if (backend_) backend_->update(dt);
}

}  // namespace ve
