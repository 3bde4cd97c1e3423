#include "engine/render/surface_renderer.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/log.h"

namespace ve {

namespace {
SDL_Surface* surfaceOf(SDL_Window* window) {
    // The driver's own framebuffer, not one emulated through an OpenGL texture (which
    // would bring the graphics stack back); a user's SDL_FRAMEBUFFER_ACCELERATION wins.
    // Set once, before the first surface is asked for, not with every frame shown.
    static const bool hinted = SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    (void)hinted;
    return SDL_GetWindowSurface(window);
}
}  // namespace

bool SurfaceRenderer::windowHasSurface(SDL_Window* window) { return surfaceOf(window) != nullptr; }

SurfaceRenderer::SurfaceRenderer(SDL_Window* window) : SoftwareRenderer(1, 1), window_(window) { followWindow(); }

void SurfaceRenderer::followWindow() {
    SDL_Surface* s = surfaceOf(window_);
    if (s && (s->w != width() || s->h != height())) resize(s->w, s->h);
}

void SurfaceRenderer::present() {
    flush();
    SDL_Surface* s = surfaceOf(window_);
    if (!s) {
        logWarning("SurfaceRenderer: the window has no surface: %s", SDL_GetError());
        return;
    }
    const Image& picture = frame();
    const int w = std::min(s->w, picture.width()), h = std::min(s->h, picture.height());
    if (w <= 0 || h <= 0) return;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ABGR8888, picture.pixels(), picture.width() * 4, s->format->format, s->pixels,
                      s->pitch);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (SDL_UpdateWindowSurface(window_) != 0) logWarning("SurfaceRenderer: cannot show the frame: %s", SDL_GetError());
}

}  // namespace ve
