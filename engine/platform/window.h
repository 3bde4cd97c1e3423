#pragma once
// Runs the application in an SDL window sized to fit the display at the design
// aspect ratio.
//
// Input: the left mouse button is touch 0. Ctrl + left drag makes a two-finger pinch
// (the fingers spread as the mouse moves right or up, close as it moves left or down);
// Shift + left drag makes a two-finger swipe (two fingers side by side following the
// mouse). Escape is the back key; Backspace is the back key too unless a text field
// has the keyboard, where it deletes. Enter in a text field sends "\r". Typed text
// goes to the text field that has the keyboard.
#include "engine/platform/application.h"
#include "engine/platform/run_options.h"

namespace ve {

int runWindow(Application& app, const RunOptions& options);
// Brings the open window to the front (restored when minimised) at the next frame; any
// thread. Nothing when no window is open.
void bringWindowToFront();

}  // namespace ve
