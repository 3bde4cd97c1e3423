#include "engine/services/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/log.h"

namespace ve::audio {

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no sound system (%s)", SDL_GetError());
        return nullptr;
    }
    int formats = Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if ((formats & (MIX_INIT_MP3 | MIX_INIT_OGG)) != (MIX_INIT_MP3 | MIX_INIT_OGG))
        logWarning("Audio: some decoders are missing (%s)", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        logWarning("Audio: cannot open the sound device (%s)", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    unloadMusic();
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::loadMusic(const std::string& path) {
    unloadMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        logWarning("Audio: cannot play %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::unloadMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

bool SdlMixerBackend::playMusic(bool loop) {
    if (!music_) return false;
    // 1: once through (SDL_mixer reads 0 the same way); -1: for ever.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logWarning("Audio: cannot start the music (%s)", Mix_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::stopMusic() { Mix_HaltMusic(); }
void SdlMixerBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerBackend::resumeMusic() { Mix_ResumeMusic(); }
bool SdlMixerBackend::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlMixerBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

double SdlMixerBackend::musicDuration() const { return music_ ? Mix_MusicDuration(music_) : -1; }

bool SdlMixerBackend::loadEffect(const std::string& path) {
    if (chunks_.count(path)) return true;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        logWarning("Audio: cannot load the effect %s (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    chunks_[path] = chunk;
    return true;
}

unsigned SdlMixerBackend::playEffect(const std::string& path, bool loop, float volume) {
    if (!loadEffect(path)) return 0;
    int channel = Mix_PlayChannel(-1, chunks_[path], loop ? -1 : 0);
    if (channel < 0) return 0;
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    return nextId_++;
}

void SdlMixerBackend::stopAllEffects() { Mix_HaltChannel(-1); }

void SdlMixerBackend::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    int channels = Mix_AllocateChannels(-1);
    for (int c = 0; c < channels; ++c)
        if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

}  // namespace ve::audio
