#pragma once
// Loading layout files (docs/layout-format.md): a widget tree with its named
// animations, from our own JSON format.
//
// loadLayout(file) answers a new root widget (autoreleased) whose animator plays the
// file's animations. A malformed file — a JSON syntax error, a wrong type, an unknown
// widget kind or property, a missing required field, a picture that cannot be found,
// an animation of a widget the layout does not have — gives one log line naming the
// file and the place (line and column for syntax, the widget path or animation for
// structure) and null: nothing of it is loaded. Pictures named by frame come from
// sprite sheets that the screen has loaded first.
//
// A file is read and parsed once; loading it again (one copy per list row, say) builds
// a new tree from memory.
#include <functional>
#include <string>

#include "engine/base/color.h"
#include "engine/ui/widget.h"

namespace ve::ui {

Widget* loadLayout(const std::string& file);
// Forgets the parsed files (the next load reads them again).
void clearLayoutCache();
// Passes every colour a layout file gives (isText: a label's, a text field's or a button
// title's colour; otherwise a surface: a panel's background) through the filter before it
// is set, so that the program can draw the same files in another look. Empty: as written.
// Pictures' tints are set as written.
void setLayoutColourFilter(std::function<Color3B(Color3B, bool isText)> filter);

}  // namespace ve::ui
