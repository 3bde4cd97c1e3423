// The audio engine's settings, apart from the engine (which links the mixer).
#include "engine/services/audio_engine.h"
#include "engine/services/config.h"

namespace ve {

void AudioEngine::defineSettings() {
    Config::instance().define(
        {"audio.backend", "auto", "Where sound goes: auto (the sound device when there is one), sdl, or null (silent)", false, SettingSpec::Kind::Choice, 0, 0, {"auto", "sdl", "null"}});
}

}  // namespace ve
