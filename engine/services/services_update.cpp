#include "engine/services/services_update.h"

#include <limits>

#include "engine/services/audio_engine.h"
#include "engine/services/native_host.h"

namespace ve {

void updateServices(double dt) {
    AudioEngine::getInstance().update(dt);
    if (NativeHost* host = nativeHost()) host->update(dt);
}

double secondsToNextServicesUpdate() {
    NativeHost* host = nativeHost();
    return host ? host->secondsToNextUpdate() : std::numeric_limits<double>::infinity();
}

}  // namespace ve
