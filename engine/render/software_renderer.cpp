#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/texture.h"

namespace ve {

namespace {

inline uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }  // exact for v ≤ 255·255

// Source-over with straight alpha: dst = src·a + dst·(1 − a); alpha likewise.
inline void blendPixel(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 0) return;
    if (a == 255) { d[0] = uint8_t(r); d[1] = uint8_t(g); d[2] = uint8_t(b); d[3] = 255; return; }
    uint32_t ia = 255 - a;
    d[0] = uint8_t(div255(r * a + d[0] * ia));
    d[1] = uint8_t(div255(g * a + d[1] * ia));
    d[2] = uint8_t(div255(b * a + d[2] * ia));
    d[3] = uint8_t(a + div255(d[3] * ia));
}

// The span [x0, x1) of pixel columns whose centres satisfy 0 ≤ a + b·xc < 1 (xc = x + 0.5).
inline void narrowSpan(double a, double b, double& lo, double& hi) {
    if (b == 0) {
        if (!(a >= 0 && a < 1)) { lo = 1; hi = 0; }
        return;
    }
    double e0 = (0 - a) / b, e1 = (1 - a) / b;
    if (b > 0) { lo = std::max(lo, e0); hi = std::min(hi, e1); }
    else { lo = std::max(lo, e1); hi = std::min(hi, e0); }
}

}  // namespace

SoftwareRenderer::SoftwareRenderer(int width, int height) : frame_(width, height) {
    clip_ = {0, 0, width, height};
}

void SoftwareRenderer::resize(int width, int height) {
    frame_ = Image(width, height);
    clip_ = {0, 0, width, height};
}

void SoftwareRenderer::applyClip(const PixelRect* clip) {
    clip_ = clip ? *clip : PixelRect{0, 0, width(), height()};
}

void SoftwareRenderer::clear(Color4B c) {
    Image& img = target();
    uint8_t* p = img.pixels();
    size_t n = static_cast<size_t>(img.width()) * img.height();
    if (c.r == c.g && c.g == c.b && c.b == c.a) { std::memset(p, c.r, n * 4); return; }
    for (size_t i = 0; i < n; ++i) { p[i * 4] = c.r; p[i * 4 + 1] = c.g; p[i * 4 + 2] = c.b; p[i * 4 + 3] = c.a; }
}

void SoftwareRenderer::beginOffscreen(int w, int h, Color4B c) {
    saveClipStack();
    offscreen_.emplace_back(w, h);
    clip_ = {0, 0, w, h};
    clear(c);
}

Image SoftwareRenderer::endOffscreen() {
    if (offscreen_.empty()) return {};
    Image out = std::move(offscreen_.back());
    offscreen_.pop_back();
    restoreClipStack();
    return out;
}

void SoftwareRenderer::drawQuads(const Texture* texture, const Quad* quads, size_t count) {
    ++drawCalls_;
    for (size_t i = 0; i < count; ++i) drawQuad(texture, quads[i]);
}

void SoftwareRenderer::drawQuad(const Texture* texture, const Quad& q) {
    if (q.color.a == 0) return;
    Image& img = target();
    const double ox = q.origin.x, oy = q.origin.y;
    const double xx = q.axisX.x, xy = q.axisX.y, yx = q.axisY.x, yy = q.axisY.y;
    const double det = xx * yy - yx * xy;
    if (std::fabs(det) < 1e-9) return;
    // Local coordinates of a pixel centre: s = (yy·dx − yx·dy)/det, t = (−xy·dx + xx·dy)/det.
    const double sdx = yy / det, sdy = -yx / det, tdx = -xy / det, tdy = xx / det;

    double minX = std::min({ox, ox + xx, ox + yx, ox + xx + yx});
    double maxX = std::max({ox, ox + xx, ox + yx, ox + xx + yx});
    double minY = std::min({oy, oy + xy, oy + yy, oy + xy + yy});
    double maxY = std::max({oy, oy + xy, oy + yy, oy + xy + yy});
    int rowStart = std::max(clip_.y0, static_cast<int>(std::ceil(minY - 0.5)));
    int rowEnd = std::min(clip_.y1, static_cast<int>(std::ceil(maxY - 0.5)));
    int colMin = std::max(clip_.x0, static_cast<int>(std::ceil(minX - 0.5)));
    int colMax = std::min(clip_.x1, static_cast<int>(std::ceil(maxX - 0.5)));
    if (rowStart >= rowEnd || colMin >= colMax) return;

    const uint8_t* texels = texture ? texture->image().pixels() : nullptr;
    const int texW = texture ? texture->width() : 0;
    int uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    double du = 0, dv = 0;
    if (texture) {
        if (texture->width() == 0 || texture->height() == 0) return;
        uMin = std::max(0, static_cast<int>(std::floor(std::min(q.u0, q.u1))));
        uMax = std::min(texture->width() - 1, static_cast<int>(std::ceil(std::max(q.u0, q.u1))) - 1);
        vMin = std::max(0, static_cast<int>(std::floor(std::min(q.v0, q.v1))));
        vMax = std::min(texture->height() - 1, static_cast<int>(std::ceil(std::max(q.v0, q.v1))) - 1);
        if (uMax < uMin || vMax < vMin) return;
        du = q.u1 - q.u0;
        dv = q.v1 - q.v0;
    }
    const uint32_t cr = q.color.r, cg = q.color.g, cb = q.color.b, ca = q.color.a;
    const bool plainTint = cr == 255 && cg == 255 && cb == 255 && ca == 255;
    const bool copyOpaque = texture && plainTint && texture->isOpaque();
    const int stride = img.width() * 4;
    uint8_t* base = img.pixels();

    for (int y = rowStart; y < rowEnd; ++y) {
        const double py = y + 0.5 - oy;
        // s and t along this row as functions of the pixel centre xc: s = sa + sdx·xc.
        const double sa = sdy * py - sdx * ox, ta = tdy * py - tdx * ox;
        double lo = colMin + 0.5, hi = colMax + 0.5;  // centres allowed by bounds and clip
        narrowSpan(sa, sdx, lo, hi);
        narrowSpan(ta, tdx, lo, hi);
        if (!(lo < hi)) continue;
        int x0 = std::max(colMin, static_cast<int>(std::ceil(lo - 0.5)));
        int x1 = std::min(colMax, static_cast<int>(std::ceil(hi - 0.5)));
        if (x0 >= x1) continue;
        uint8_t* d = base + static_cast<size_t>(y) * stride + static_cast<size_t>(x0) * 4;
        if (!texture) {
            for (int x = x0; x < x1; ++x, d += 4) blendPixel(d, cr, cg, cb, ca);
            continue;
        }
        const double xc = x0 + 0.5;
        const double s0 = sa + sdx * xc, t0 = ta + tdx * xc;
        // Texel coordinates in 16.16 fixed point, stepping by one pixel.
        int64_t u = std::llround((q.u0 + s0 * du) * 65536.0);
        int64_t v = std::llround((q.v0 + t0 * dv) * 65536.0);
        const int64_t uStep = std::llround(sdx * du * 65536.0);
        const int64_t vStep = std::llround(tdx * dv * 65536.0);
        for (int x = x0; x < x1; ++x, d += 4, u += uStep, v += vStep) {
            int tu = std::clamp(static_cast<int>(u >> 16), uMin, uMax);
            int tv = std::clamp(static_cast<int>(v >> 16), vMin, vMax);
            const uint8_t* s = texels + (static_cast<size_t>(tv) * texW + tu) * 4;
            if (copyOpaque) { std::memcpy(d, s, 4); continue; }
            uint32_t a = s[3];
            if (a == 0) continue;
            if (plainTint) { blendPixel(d, s[0], s[1], s[2], a); continue; }
            blendPixel(d, div255(s[0] * cr), div255(s[1] * cg), div255(s[2] * cb), div255(a * ca));
        }
    }
}

}  // namespace ve
