#include "alarms/AlarmSound.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/services/audio/duration.h"
#include "engine/services/audio/sdl_mixer_backend.h"
#include "engine/services/audio_engine.h"
#include "engine/services/config.h"

namespace velmira::alarms {

namespace {
const double kLongestSeconds = 600;
const double kUnknownLengthSeconds = 300;  // a file whose length cannot be read
}  // namespace

double AlarmSound::play(const std::string& path) {
    if (path.empty()) return 0;
    auto& engine = ve::AudioEngine::getInstance();
    ve::AudioEngine::defineSettings();
    std::unique_ptr<ve::audio::Backend> device;
    if (ve::Config::instance().get("audio.backend") != "null") device = ve::audio::SdlMixerBackend::open();
    if (device) engine.useBackend(std::move(device));
    else engine.useNullBackend();
    engine.playBackgroundMusic(path, false);
    if (!engine.isBackgroundMusicPlaying()) {
        ve::log("Alarms: %s cannot be played", path.c_str());
        stop();
        return 0;
    }
    playing_ = true;
    return std::clamp(ve::audio::durationOfFile(path).value_or(kUnknownLengthSeconds), 1.0, kLongestSeconds);
}

void AlarmSound::stop() {
    auto& engine = ve::AudioEngine::getInstance();
    if (playing_) engine.stopBackgroundMusic(true);
    playing_ = false;
    engine.useNullBackend();  // closes the sound device
}

}  // namespace velmira::alarms
