#pragma once
// Runs the application without a window: software drawing into memory, frames
// stepped by a fixed dt, optionally a script, screenshots and scene dumps.
#include "engine/platform/application.h"
#include "engine/platform/run_options.h"

namespace ve {

// Prepares the clock, time zone and data folder of a run; false with `error` on bad values.
bool applyRunEnvironment(const RunOptions& options, std::string* error);

// Returns the program's exit status: 0 done, 1 launch failed, 2 bad options or script,
// 3 an output could not be written.
int runHeadless(Application& app, const RunOptions& options);

}  // namespace ve
