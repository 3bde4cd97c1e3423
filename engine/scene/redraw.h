#pragma once
// Whether the picture may have changed since the director last drew it.
//
// The scene graph's setters, label text, sprite textures and frames, running actions,
// input dispatch, timers, main-thread tasks (texture loads, HTTP answers) and scene
// switches raise the flag; a director that draws only changes (the window) draws a
// frame when it is raised and lowers it after. Main thread only.
namespace ve::redraw {

inline bool& flag() {
    static bool raised = true;  // nothing has been drawn yet
    return raised;
}
inline void request() { flag() = true; }
inline bool pending() { return flag(); }
inline void clear() { flag() = false; }

}  // namespace ve::redraw
