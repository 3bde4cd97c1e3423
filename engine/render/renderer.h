#pragma once
// The drawing interface the scene graph draws through, with a software backend
// (headless, into memory) and an SDL backend (the window).
//
// Everything drawn is a quad: the image of the unit square under an affine map,
// p(s, t) = origin + axisX·s + axisY·t for s, t in [0, 1), in pixels of the current
// target (x right, y down). A pixel is covered when its centre falls inside, so
// quads that share an edge never both paint a pixel. Texture coordinates are in
// texels of the texture (x right, y down): (s, t) maps to (u0 + s(u1 − u0), v0 + t(v1 − v0)).
// Colour multiplies the texel (straight alpha, source-over blending); a quad without
// texture is a solid fill.
#include <cstdint>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/image/image.h"

namespace ve {

class Texture;

struct Quad {
    Vec2 origin, axisX, axisY;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Color4B color;
};

// Pixel rectangle, half-open: x in [x0, x1), y in [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Size of the current target in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void clear(Color4B color) = 0;
    // Quads of one texture (null: solid colour), drawn in order.
    virtual void drawQuads(const Texture* texture, const Quad* quads, size_t count) = 0;

    // Scissor clipping: drawing is limited to the intersection of the pushed rectangles.
    void pushClip(PixelRect r);
    void popClip();
    PixelRect currentClip() const;

    // Off-screen drawing: until endOffscreen, everything goes into a new target of the
    // given size; endOffscreen returns its pixels (rows top to bottom).
    virtual void beginOffscreen(int width, int height, Color4B clear) = 0;
    virtual Image endOffscreen() = 0;

    // The current target's pixels (rows top to bottom).
    virtual Image readPixels() = 0;
    // Shows the finished frame (window backends); nothing for memory targets.
    virtual void present() {}

    // Draw calls issued since the last resetStats (one per drawQuads call).
    unsigned drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

protected:
    virtual void applyClip(const PixelRect* clip) = 0;  // null: no clipping
    void saveClipStack() { savedClips_.push_back(std::move(clips_)); clips_.clear(); applyClip(nullptr); }
    void restoreClipStack();
    unsigned drawCalls_ = 0;

private:
    std::vector<PixelRect> clips_;  // each entry already intersected with the one below
    std::vector<std::vector<PixelRect>> savedClips_;
};

inline PixelRect PixelRect::intersect(const PixelRect& o) const {
    PixelRect r{x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
    if (r.empty()) r = {r.x0, r.y0, r.x0, r.y0};
    return r;
}

inline void Renderer::pushClip(PixelRect r) {
    PixelRect whole{0, 0, width(), height()};
    r = r.intersect(whole);
    if (!clips_.empty()) r = r.intersect(clips_.back());
    clips_.push_back(r);
    applyClip(&clips_.back());
}

inline void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip(clips_.empty() ? nullptr : &clips_.back());
}

inline PixelRect Renderer::currentClip() const {
    return clips_.empty() ? PixelRect{0, 0, width(), height()} : clips_.back();
}

inline void Renderer::restoreClipStack() {
    if (savedClips_.empty()) { clips_.clear(); applyClip(nullptr); return; }
    clips_ = std::move(savedClips_.back());
    savedClips_.pop_back();
    applyClip(clips_.empty() ? nullptr : &clips_.back());
}

// The quad of a rectangle of node space under a node-to-pixels transform, with the
// texture picture `texRect` (texels, top-left origin) drawn upright into it.
inline Quad quadFor(const AffineTransform& m, const Rect& local, const Rect& texRect, Color4B color,
                    bool flipX = false, bool flipY = false) {
    Quad q;
    q.origin = m.apply(local.origin);
    q.axisX = m.apply({local.maxX(), local.minY()}) - q.origin;
    q.axisY = m.apply({local.minX(), local.maxY()}) - q.origin;
    q.u0 = flipX ? texRect.maxX() : texRect.minX();
    q.u1 = flipX ? texRect.minX() : texRect.maxX();
    q.v0 = flipY ? texRect.minY() : texRect.maxY();  // local bottom ↔ picture bottom row
    q.v1 = flipY ? texRect.maxY() : texRect.minY();
    q.color = color;
    return q;
}

// Pixel rectangle covering the pixel centres inside an axis-aligned rectangle of pixel space.
inline PixelRect pixelRectCovering(const Rect& r) {
    auto lo = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    return {lo(r.minX()), lo(r.minY()), lo(r.maxX()), lo(r.maxY())};
}

}  // namespace ve
