#pragma once
// The per-frame step of the engine's services that keep time: the null audio
// backend's simulated playback and the host's timed answers. The frame loop calls
// it once per frame with the frame's dt (HTTP answers are handed over separately,
// by main_thread::runPending()).
namespace ve {

void updateServices(double dt);
// Seconds until updateServices has something timed to do (the host's next reading or
// answer); infinity when nothing is waiting.
double secondsToNextServicesUpdate();

}  // namespace ve
