#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#include <sched.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/render/texture.h"

namespace ve {

namespace {

// Pixels are RGBA bytes; as 32-bit words (little endian) r | g << 8 | b << 16 | a << 24.
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// Two 8-bit lanes (bits 0–7 and 16–23) each divided by 255, rounded to nearest.
inline uint32_t lanesDiv255(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Source-over with straight alpha: rgb = s·a + d·(1 − a), alpha = a + d.a·(1 − a).
inline uint32_t over(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t ia = 255 - a;
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia;
    uint32_t ga = (((s >> 8) & 0xFFu) | 0x00FF0000u) * a + ((d >> 8) & 0x00FF00FFu) * ia;
    return lanesDiv255(rb) | (lanesDiv255(ga) << 8);
}

inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t x = a * b + 128;
    return (x + (x >> 8)) >> 8;
}

enum class Mode { Copy, Plain, Tint };

// One row of texels: from texel (u, v) in 16.16 fixed point, stepping per pixel.
template <Mode M, bool Clamp>
void texturedSpan(uint32_t* d, int n, const uint32_t* tex, int texW, int64_t u, int64_t v, int64_t uStep,
                  int64_t vStep, int uMin, int uMax, int vMin, int vMax, uint32_t tr, uint32_t tg, uint32_t tb,
                  uint32_t ta) {
    auto put = [&](uint32_t* px, uint32_t s) {
        if (M == Mode::Copy) { *px = s; return; }
        uint32_t a = s >> 24;
        if (M == Mode::Tint) {
            // Texel × tint per channel, two channels per multiply.
            uint32_t rb = lanesDiv255((s & 0xFFu) * tr | (((s >> 16) & 0xFFu) * tb) << 16);
            uint32_t ga = lanesDiv255(((s >> 8) & 0xFFu) * tg | (a * ta) << 16);
            a = ga >> 16;
            if (a == 0) return;
            s = rb | (ga & 0xFFu) << 8;
        }
        if (a == 0) return;
        *px = a == 255 ? (s | 0xFF000000u) : over(*px, s, a);
    };
#ifdef __SSE2__
    if (M != Mode::Copy && !Clamp && vStep == 0 && uStep == 65536) {
        // Upright and unscaled: texels are contiguous. Groups of four that are all clear
        // are skipped and (untinted) all opaque ones copied; the rest pixel by pixel.
        const uint32_t* src = tex + static_cast<size_t>(v >> 16) * texW + (u >> 16);
        const __m128i opaque = _mm_set1_epi32(255), clear = _mm_setzero_si128();
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i a4 = _mm_srli_epi32(s4, 24);
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(a4, clear)) == 0xFFFF) continue;
            if (M == Mode::Plain && _mm_movemask_epi8(_mm_cmpeq_epi32(a4, opaque)) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), s4);
                continue;
            }
            for (int k = 0; k < 4; ++k) put(d + i + k, src[i + k]);
        }
        for (; i < n; ++i) put(d + i, src[i]);
        return;
    }
#endif
    if (vStep == 0) {  // upright quads: one texel row for the whole span
        int tv = static_cast<int>(v >> 16);
        if (Clamp) tv = std::clamp(tv, vMin, vMax);
        const uint32_t* row = tex + static_cast<size_t>(tv) * texW;
        for (int i = 0; i < n; ++i, u += uStep) {
            int tu = static_cast<int>(u >> 16);
            if (Clamp) tu = std::clamp(tu, uMin, uMax);
            put(d + i, row[tu]);
        }
        return;
    }
    for (int i = 0; i < n; ++i, u += uStep, v += vStep) {
        int tu = static_cast<int>(u >> 16), tv = static_cast<int>(v >> 16);
        if (Clamp) { tu = std::clamp(tu, uMin, uMax); tv = std::clamp(tv, vMin, vMax); }
        put(d + i, tex[static_cast<size_t>(tv) * texW + tu]);
    }
}

// Writes n copies of a pixel.
inline void fillSpan(uint32_t* d, int n, uint32_t v) {
    int i = 0;
#ifdef __SSE2__
    const __m128i v4 = _mm_set1_epi32(static_cast<int>(v));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v4);
#endif
    for (; i < n; ++i) d[i] = v;
}

using SpanFn = void (*)(uint32_t*, int, const uint32_t*, int, int64_t, int64_t, int64_t, int64_t, int, int, int, int,
                        uint32_t, uint32_t, uint32_t, uint32_t);

inline int64_t floorToInt(double x) {
    int64_t i = static_cast<int64_t>(x);
    return x < static_cast<double>(i) ? i - 1 : i;
}
inline int ceilToInt(double x) { return static_cast<int>(-floorToInt(-x)); }

// Narrows [lo, hi) to the pixel centres xc with 0 ≤ a + b·xc < 1; `inv` is 1/b.
inline void narrowSpan(double a, double b, double inv, double& lo, double& hi) {
    if (b == 0) {
        if (!(a >= 0 && a < 1)) { lo = 1; hi = 0; }
        return;
    }
    double e0 = -a * inv, e1 = (1 - a) * inv;
    if (b > 0) { lo = std::max(lo, e0); hi = std::min(hi, e1); }
    else { lo = std::max(lo, e1); hi = std::min(hi, e0); }
}

}  // namespace

// Worker threads that run one job per band and wait for the next flush.
struct SoftwareRenderer::Pool {
    explicit Pool(int n) {
        for (int i = 0; i < n; ++i) threads.emplace_back([this, i] { loop(i); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> l(m);
            quit = true;
        }
        wake.notify_all();
        for (auto& t : threads) t.join();
    }
    // Runs job(0 .. count-1) on the workers and the calling thread; returns when all are done.
    void run(int count, const std::function<void(int)>& job) {
        {
            std::lock_guard<std::mutex> l(m);
            work = &job;
            total = count;
            next = 0;
            done = 0;
            ++generation;
        }
        wake.notify_all();
        take();
        std::unique_lock<std::mutex> l(m);
        finished.wait(l, [&] { return done == total; });
        work = nullptr;
    }

private:
    void take() {
        for (;;) {
            int i;
            const std::function<void(int)>* job;
            {
                std::lock_guard<std::mutex> l(m);
                if (!work || next >= total) return;
                i = next++;
                job = work;
            }
            (*job)(i);
            std::lock_guard<std::mutex> l(m);
            if (++done == total) finished.notify_all();
        }
    }
    void loop(int) {
        unsigned long seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> l(m);
                wake.wait(l, [&] { return quit || generation != seen; });
                if (quit) return;
                seen = generation;
            }
            take();
        }
    }
    std::vector<std::thread> threads;
    std::mutex m;
    std::condition_variable wake, finished;
    const std::function<void(int)>* work = nullptr;
    int total = 0, next = 0, done = 0;
    unsigned long generation = 0;
    bool quit = false;
};

int SoftwareRenderer::usableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

SoftwareRenderer::SoftwareRenderer(int width, int height) : frame_(width, height) {
    clip_ = {0, 0, width, height};
    setWorkers(std::clamp(usableCpus(), 1, 8));
}

SoftwareRenderer::~SoftwareRenderer() = default;

void SoftwareRenderer::setWorkers(int n) {
    flush();
    workers_ = std::max(1, n);
    pool_.reset();  // started by the first frame large enough to share out
}

void SoftwareRenderer::resize(int width, int height) {
    pending_.clear();
    frame_ = Image(width, height);
    clip_ = {0, 0, width, height};
}

void SoftwareRenderer::drawBand(int y0, int y1) {
    for (const Command& c : pending_) {
        PixelRect clip = c.clip.intersect({c.clip.x0, y0, c.clip.x1, y1});
        if (!clip.empty()) drawQuad(c.texture.get(), c.quad, clip);
    }
}

void SoftwareRenderer::flush() {
    if (pending_.empty()) return;
    const int h = target().height();
    // Bands of at least 32 rows; a small batch is not worth waking the workers.
    // A small target (a label, an icon, a test's picture) is drawn on the calling thread.
    int bands = std::min(workers_ * 2, std::max(1, h / 32));
    const long pixels = static_cast<long>(target().width()) * h;
    if (workers_ < 2 || pending_.size() < 8 || pixels < kSmallFramePixels) bands = 1;
    if (bands > 1 && !pool_) pool_ = std::make_unique<Pool>(workers_ - 1);  // the caller is one of them
    if (bands == 1) {
        drawBand(0, h);
    } else {
        const int rows = (h + bands - 1) / bands;
        std::function<void(int)> job = [&](int b) { drawBand(b * rows, std::min(h, (b + 1) * rows)); };
        pool_->run(bands, job);
    }
    pending_.clear();
}

void SoftwareRenderer::applyClip(const PixelRect* clip) {
    clip_ = clip ? *clip : PixelRect{0, 0, width(), height()};
}

void SoftwareRenderer::clear(Color4B c) {
    pending_.clear();  // covered by the clear
    Image& img = target();
    const size_t n = static_cast<size_t>(img.width()) * img.height();
    if (n == 0) return;
    uint32_t* p = reinterpret_cast<uint32_t*>(img.pixels());
    fillSpan(p, img.width(), pack(c.r, c.g, c.b, c.a));
    for (int y = 1; y < img.height(); ++y) std::memcpy(p + static_cast<size_t>(y) * img.width(), p, img.width() * 4u);
}

void SoftwareRenderer::beginOffscreen(int w, int h, Color4B c) {
    flush();
    saveClipStack();
    offscreen_.emplace_back(w, h);
    clip_ = {0, 0, w, h};
    clear(c);
}

Image SoftwareRenderer::endOffscreen() {
    if (offscreen_.empty()) return {};
    flush();
    Image out = std::move(offscreen_.back());
    offscreen_.pop_back();
    restoreClipStack();
    return out;
}

void SoftwareRenderer::drawQuads(const Texture* texture, const Quad* quads, size_t count) {
    ++drawCalls_;
    if (texture && (texture->width() == 0 || texture->height() == 0)) return;
    RefPtr<Texture> keep(const_cast<Texture*>(texture));
    for (size_t i = 0; i < count; ++i)
        if (quads[i].color.a != 0 && !clip_.empty()) pending_.push_back({keep, quads[i], clip_});
}

void SoftwareRenderer::drawQuad(const Texture* texture, const Quad& q, const PixelRect& clip) {
    if (q.color.a == 0) return;
    Image& img = target();
    const double ox = q.origin.x, oy = q.origin.y;
    const double xx = q.axisX.x, xy = q.axisX.y, yx = q.axisY.x, yy = q.axisY.y;
    const double det = xx * yy - yx * xy;
    if (std::fabs(det) < 1e-9) return;
    // Local coordinates of a pixel centre: s = (yy·dx − yx·dy)/det, t = (−xy·dx + xx·dy)/det.
    const double sdx = yy / det, sdy = -yx / det, tdx = -xy / det, tdy = xx / det;
    const double invSdx = sdx != 0 ? 1 / sdx : 0, invTdx = tdx != 0 ? 1 / tdx : 0;

    double minX = std::min({ox, ox + xx, ox + yx, ox + xx + yx});
    double maxX = std::max({ox, ox + xx, ox + yx, ox + xx + yx});
    double minY = std::min({oy, oy + xy, oy + yy, oy + xy + yy});
    double maxY = std::max({oy, oy + xy, oy + yy, oy + xy + yy});
    int rowStart = std::max(clip.y0, ceilToInt(minY - 0.5));
    int rowEnd = std::min(clip.y1, ceilToInt(maxY - 0.5));
    int colMin = std::max(clip.x0, ceilToInt(minX - 0.5));
    int colMax = std::min(clip.x1, ceilToInt(maxX - 0.5));
    if (rowStart >= rowEnd || colMin >= colMax) return;

    const uint8_t* texels = texture ? texture->image().pixels() : nullptr;
    const int texW = texture ? texture->width() : 0;
    int uMin = 0, uMax = 0, vMin = 0, vMax = 0;
    double du = 0, dv = 0;
    if (texture) {
        if (texture->width() == 0 || texture->height() == 0) return;
        uMin = std::max(0, static_cast<int>(floorToInt(std::min(q.u0, q.u1))));
        uMax = std::min(texture->width() - 1, ceilToInt(std::max(q.u0, q.u1)) - 1);
        vMin = std::max(0, static_cast<int>(floorToInt(std::min(q.v0, q.v1))));
        vMax = std::min(texture->height() - 1, ceilToInt(std::max(q.v0, q.v1)) - 1);
        if (uMax < uMin || vMax < vMin) return;
        du = q.u1 - q.u0;
        dv = q.v1 - q.v0;
    }
    const uint32_t cr = q.color.r, cg = q.color.g, cb = q.color.b, ca = q.color.a;
    const bool plainTint = cr == 255 && cg == 255 && cb == 255 && ca == 255;
    const int stride = img.width();
    uint32_t* base = reinterpret_cast<uint32_t*>(img.pixels());
    const uint32_t* tex = reinterpret_cast<const uint32_t*>(texels);
    const uint32_t solid = pack(cr, cg, cb, 255);
    SpanFn spanFast = nullptr, spanClamped = nullptr;
    if (texture) {
        if (plainTint && texture->isOpaque()) {
            spanFast = texturedSpan<Mode::Copy, false>;
            spanClamped = texturedSpan<Mode::Copy, true>;
        } else if (plainTint) {
            spanFast = texturedSpan<Mode::Plain, false>;
            spanClamped = texturedSpan<Mode::Plain, true>;
        } else {
            spanFast = texturedSpan<Mode::Tint, false>;
            spanClamped = texturedSpan<Mode::Tint, true>;
        }
    }

    const int64_t uStep = floorToInt(sdx * du * 65536.0 + 0.5);
    const int64_t vStep = floorToInt(tdx * dv * 65536.0 + 0.5);
    // An upright quad covers the same columns on every row: its bounds already are the span.
    const bool upright = xy == 0 && yx == 0;
    for (int y = rowStart; y < rowEnd; ++y) {
        const double py = y + 0.5 - oy;
        // s and t along this row as functions of the pixel centre xc: s = sa + sdx·xc.
        const double sa = sdy * py - sdx * ox, ta = tdy * py - tdx * ox;
        int x0 = colMin, x1 = colMax;
        if (!upright) {
            double lo = colMin + 0.5, hi = colMax + 0.5;  // centres allowed by bounds and clip
            narrowSpan(sa, sdx, invSdx, lo, hi);
            narrowSpan(ta, tdx, invTdx, lo, hi);
            if (!(lo < hi)) continue;
            x0 = std::max(colMin, ceilToInt(lo - 0.5));
            x1 = std::min(colMax, ceilToInt(hi - 0.5));
            if (x0 >= x1) continue;
        }
        uint32_t* d = base + static_cast<size_t>(y) * stride + x0;
        const int n = x1 - x0;
        if (!texture) {
            if (ca == 255) fillSpan(d, n, solid);
            else for (int i = 0; i < n; ++i) d[i] = over(d[i], solid, ca);
            continue;
        }
        const double xc = x0 + 0.5;
        const double s0 = sa + sdx * xc, t0 = ta + tdx * xc;
        // Texel coordinates in 16.16 fixed point, stepping by one pixel.
        const int64_t u = floorToInt((q.u0 + s0 * du) * 65536.0 + 0.5);
        const int64_t v = floorToInt((q.v0 + t0 * dv) * 65536.0 + 0.5);
        // Clamping is needed only when the row's first or last texel falls outside the picture.
        const int64_t uLast = u + uStep * (n - 1), vLast = v + vStep * (n - 1);
        auto inside = [](int64_t a, int lo, int hi) { int t = static_cast<int>(a >> 16); return t >= lo && t <= hi; };
        bool safe = inside(u, uMin, uMax) && inside(uLast, uMin, uMax) && inside(v, vMin, vMax) && inside(vLast, vMin, vMax);
        (safe ? spanFast : spanClamped)(d, n, tex, texW, u, v, uStep, vStep, uMin, uMax, vMin, vMax, cr, cg, cb, ca);
    }
}

}  // namespace ve
