#include "host/compass.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/director.h"
#include "engine/services/config.h"

namespace host {

namespace {

// The arrow keys held in the program's window; nothing without a window.
int arrowKeys() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    if (!keys) return 0;
    return (keys[SDL_SCANCODE_RIGHT] ? 1 : 0) - (keys[SDL_SCANCODE_LEFT] ? 1 : 0);
}

float normalised(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0 ? d + 360 : d;
}

}  // namespace

DesktopCompass::DesktopCompass()
    : sink_([](double azimuth) {
          ve::Director& d = ve::Director::instance();
          d.queueAccelerometer(azimuth, 0, 0, d.totalTime());
      }),
      turn_(arrowKeys) {
    defineSettings();
}

void DesktopCompass::enable(int sensor) {
    if (sensor != kCompassSensor) {
        ve::log("Host: the desktop has no sensor %d", sensor);
        return;
    }
    enabled_ = true;
    heading_ = normalised(static_cast<float>(ve::Config::instance().getDouble("compass.heading", 0)));
    // The first reading goes out with the next frame.
    sinceReading_ = 1 / kReadingsPerSecond;
}

void DesktopCompass::disable(int sensor) {
    if (sensor == kCompassSensor) enabled_ = false;
}

void DesktopCompass::update(double dt) {
    if (!enabled_) return;
    if (int turn = turn_ ? turn_() : 0) heading_ = normalised(heading_ + turn * kTurnDegreesPerSecond * static_cast<float>(dt));
    sinceReading_ += dt;
    if (sinceReading_ + 1e-9 < 1 / kReadingsPerSecond) return;
    sinceReading_ = 0;
    if (sink_) sink_(azimuthFor(heading_));
}

double DesktopCompass::secondsToNextReading() const {
    if (!enabled_) return std::numeric_limits<double>::infinity();
    return std::max(0.0, 1 / kReadingsPerSecond - sinceReading_);
}

double DesktopCompass::azimuthFor(float heading) { return normalised(-heading); }

}  // namespace host
