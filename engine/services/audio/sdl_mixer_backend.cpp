#include "engine/services/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/shared_library.h"

namespace ve::audio {

namespace {

// SDL2_mixer, loaded with the first sound (with its decoders and sound-server clients).
struct Mixer {
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_LoadMUS) LoadMUS;
    decltype(&Mix_FreeMusic) FreeMusic;
    decltype(&Mix_PlayMusic) PlayMusic;
    decltype(&Mix_HaltMusic) HaltMusic;
    decltype(&Mix_PauseMusic) PauseMusic;
    decltype(&Mix_ResumeMusic) ResumeMusic;
    decltype(&Mix_PlayingMusic) PlayingMusic;
    decltype(&Mix_PausedMusic) PausedMusic;
    decltype(&Mix_VolumeMusic) VolumeMusic;
    decltype(&Mix_MusicDuration) MusicDuration;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_GetChunk) GetChunk;
};

// The mixer's functions; null (the reason logged once) when the library is missing.
const Mixer* mixer() {
    static const Mixer* loaded = [] () -> const Mixer* {
        static SharedLibrary library("libSDL2_mixer-2.0.so.0");
        static Mixer m{};
        bool ok = library.loaded();
#define VE_BIND(name) ok = ok && library.bind(m.name, "Mix_" #name)
        VE_BIND(Init); VE_BIND(Quit); VE_BIND(OpenAudio); VE_BIND(CloseAudio); VE_BIND(AllocateChannels);
        VE_BIND(LoadMUS); VE_BIND(FreeMusic); VE_BIND(PlayMusic); VE_BIND(HaltMusic); VE_BIND(PauseMusic);
        VE_BIND(ResumeMusic); VE_BIND(PlayingMusic); VE_BIND(PausedMusic); VE_BIND(VolumeMusic);
        VE_BIND(MusicDuration); VE_BIND(LoadWAV_RW); VE_BIND(FreeChunk); VE_BIND(PlayChannelTimed);
        VE_BIND(HaltChannel); VE_BIND(Volume); VE_BIND(GetChunk);
#undef VE_BIND
        if (!ok) logWarning("Audio: the sound mixer (SDL2_mixer) cannot be used: %s", library.error().c_str());
        return ok ? &m : nullptr;
    }();
    return loaded;
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open() {
    const Mixer* mix = mixer();
    if (!mix) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no sound system (%s)", SDL_GetError());
        return nullptr;
    }
    int formats = mix->Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if ((formats & (MIX_INIT_MP3 | MIX_INIT_OGG)) != (MIX_INIT_MP3 | MIX_INIT_OGG))
        logWarning("Audio: some decoders are missing (%s)", SDL_GetError());
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        logWarning("Audio: cannot open the sound device (%s)", SDL_GetError());
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(16);
    return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

SdlMixerBackend::~SdlMixerBackend() {
    mixer()->HaltChannel(-1);
    mixer()->HaltMusic();
    unloadMusic();
    for (auto& [path, chunk] : chunks_) mixer()->FreeChunk(chunk);
    mixer()->CloseAudio();
    mixer()->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::loadMusic(const std::string& path) {
    unloadMusic();
    music_ = mixer()->LoadMUS(path.c_str());
    if (!music_) {
        logWarning("Audio: cannot play %s (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

void SdlMixerBackend::unloadMusic() {
    clearQueuedMusic();
    started_ = false;
    if (!music_) return;
    mixer()->HaltMusic();
    mixer()->FreeMusic(music_);
    music_ = nullptr;
}

bool SdlMixerBackend::playMusic(bool loop) {
    if (!music_) return false;
    // 1: once through (SDL_mixer reads 0 the same way); -1: for ever.
    clearQueuedMusic();
    if (mixer()->PlayMusic(music_, loop ? -1 : 1) != 0) {
        logWarning("Audio: cannot start the music (%s)", SDL_GetError());
        return false;
    }
    started_ = true;
    ++starts_;
    return true;
}

bool SdlMixerBackend::queueMusic(const std::string& path) {
    clearQueuedMusic();
    queued_ = mixer()->LoadMUS(path.c_str());
    if (!queued_) logWarning("Audio: cannot play %s (%s)", path.c_str(), SDL_GetError());
    return queued_ != nullptr;
}

void SdlMixerBackend::clearQueuedMusic() {
    if (queued_) mixer()->FreeMusic(queued_);
    queued_ = nullptr;
}

void SdlMixerBackend::update(double) {
    if (!queued_ || !started_ || mixer()->PlayingMusic()) return;
    mixer()->FreeMusic(music_);
    music_ = queued_;
    queued_ = nullptr;
    if (mixer()->PlayMusic(music_, 1) != 0) {
        logWarning("Audio: cannot start the music (%s)", SDL_GetError());
        started_ = false;
        return;
    }
    ++starts_;
}

void SdlMixerBackend::stopMusic() {
    clearQueuedMusic();
    started_ = false;
    mixer()->HaltMusic();
}
void SdlMixerBackend::pauseMusic() { mixer()->PauseMusic(); }
void SdlMixerBackend::resumeMusic() { mixer()->ResumeMusic(); }
bool SdlMixerBackend::isMusicPlaying() const { return mixer()->PlayingMusic() && !mixer()->PausedMusic(); }

void SdlMixerBackend::setMusicVolume(float volume) {
    mixer()->VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
}

double SdlMixerBackend::musicDuration() const { return music_ ? mixer()->MusicDuration(music_) : -1; }

bool SdlMixerBackend::loadEffect(const std::string& path) {
    if (chunks_.count(path)) return true;
    Mix_Chunk* chunk = mixer()->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) {
        logWarning("Audio: cannot load the effect %s (%s)", path.c_str(), SDL_GetError());
        return false;
    }
    chunks_[path] = chunk;
    return true;
}

unsigned SdlMixerBackend::playEffect(const std::string& path, bool loop, float volume) {
    if (!loadEffect(path)) return 0;
    int channel = mixer()->PlayChannelTimed(-1, chunks_[path], loop ? -1 : 0, -1);
    if (channel < 0) return 0;
    mixer()->Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
    return nextId_++;
}

void SdlMixerBackend::stopAllEffects() { mixer()->HaltChannel(-1); }

void SdlMixerBackend::unloadEffect(const std::string& path) {
    auto it = chunks_.find(path);
    if (it == chunks_.end()) return;
    int channels = mixer()->AllocateChannels(-1);
    for (int c = 0; c < channels; ++c)
        if (mixer()->GetChunk(c) == it->second) mixer()->HaltChannel(c);
    mixer()->FreeChunk(it->second);
    chunks_.erase(it);
}

}  // namespace ve::audio
