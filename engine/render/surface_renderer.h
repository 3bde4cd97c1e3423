#pragma once
// The window backend that needs no graphics driver: the software renderer draws the frame
// in memory (the same pixels as a headless run) and present() copies it into the
// window's own surface (SDL's window framebuffer; shared memory on X11) and shows it.
// Opening it costs no OpenGL context, so the window shows its first frame at once.
#include "engine/render/software_renderer.h"

struct SDL_Window;

namespace ve {

class SurfaceRenderer : public SoftwareRenderer {
public:
    // Sized to the window's surface; the window is not owned.
    explicit SurfaceRenderer(SDL_Window* window);

    // Whether the window has a surface to show frames in (false: use another backend).
    static bool windowHasSurface(SDL_Window* window);
    // After the window's size changed: the frame takes the surface's new size.
    void followWindow();
    void present() override;

private:
    SDL_Window* window_;
};

}  // namespace ve
