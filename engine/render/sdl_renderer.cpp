#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/render/texture.h"

namespace ve {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : r_(renderer) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    listener_ = Texture::addDestroyListener([this](uint64_t id) {
        auto it = uploads_.find(id);
        if (it == uploads_.end()) return;
        SDL_DestroyTexture(it->second);
        uploads_.erase(it);
    });
}

SdlRenderer::~SdlRenderer() {
    Texture::removeDestroyListener(listener_);
    for (auto& [id, t] : uploads_) SDL_DestroyTexture(t);
    for (auto& t : offscreen_) SDL_DestroyTexture(t.texture);
}

int SdlRenderer::width() const {
    if (!offscreen_.empty()) return offscreen_.back().w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
}

int SdlRenderer::height() const {
    if (!offscreen_.empty()) return offscreen_.back().h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
}

void SdlRenderer::clear(Color4B c) {
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(r_);
}

SDL_Texture* SdlRenderer::upload(const Texture* t) {
    if (auto it = uploads_.find(t->id()); it != uploads_.end()) return it->second;
    SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
    if (!tex) {
        logWarning("SdlRenderer: cannot upload a %dx%d texture: %s", t->width(), t->height(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, t->image().pixels(), t->width() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    uploads_[t->id()] = tex;
    return tex;
}

void SdlRenderer::drawQuads(const Texture* texture, const Quad* quads, size_t count) {
    if (count == 0) return;
    ++drawCalls_;
    SDL_Texture* tex = nullptr;
    float iw = 1, ih = 1;
    if (texture) {
        if (texture->width() == 0 || texture->height() == 0) return;
        tex = upload(texture);
        if (!tex) return;
        iw = 1.0f / texture->width();
        ih = 1.0f / texture->height();
    }
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(count * 4);
    idx.reserve(count * 6);
    for (size_t i = 0; i < count; ++i) {
        const Quad& q = quads[i];
        if (q.color.a == 0) continue;
        SDL_Color c{q.color.r, q.color.g, q.color.b, q.color.a};
        int b = static_cast<int>(v.size());
        Vec2 p[4] = {q.origin, q.origin + q.axisX, q.origin + q.axisX + q.axisY, q.origin + q.axisY};
        float u[4] = {q.u0, q.u1, q.u1, q.u0}, w[4] = {q.v0, q.v0, q.v1, q.v1};
        for (int k = 0; k < 4; ++k) v.push_back(SDL_Vertex{{p[k].x, p[k].y}, c, {u[k] * iw, w[k] * ih}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(b + k);
    }
    if (!idx.empty())
        SDL_RenderGeometry(r_, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void SdlRenderer::applyClip(const PixelRect* clip) {
    if (!clip) { SDL_RenderSetClipRect(r_, nullptr); return; }
    SDL_Rect rect{clip->x0, clip->y0, clip->x1 - clip->x0, clip->y1 - clip->y0};
    if (rect.w <= 0 || rect.h <= 0) rect = {clip->x0, clip->y0, 0, 0};
    SDL_RenderSetClipRect(r_, &rect);
}

void SdlRenderer::beginOffscreen(int w, int h, Color4B c) {
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) logWarning("SdlRenderer: cannot make a %dx%d render target: %s", w, h, SDL_GetError());
    saveClipStack();
    offscreen_.push_back({t, w, h});
    SDL_SetRenderTarget(r_, t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    clear(c);
}

Image SdlRenderer::endOffscreen() {
    if (offscreen_.empty()) return {};
    Image img = offscreen_.back().texture ? readPixels() : Image();
    SDL_DestroyTexture(offscreen_.back().texture);
    offscreen_.pop_back();
    SDL_SetRenderTarget(r_, offscreen_.empty() ? nullptr : offscreen_.back().texture);
    restoreClipStack();
    return img;
}

Image SdlRenderer::readPixels() {
    Image img(width(), height());
    if (img.empty()) return img;
    SDL_Rect whole{0, 0, img.width(), img.height()};
    SDL_RenderSetClipRect(r_, nullptr);
    if (SDL_RenderReadPixels(r_, &whole, SDL_PIXELFORMAT_ABGR8888, img.pixels(), img.width() * 4) != 0)
        logWarning("SdlRenderer: cannot read the frame back: %s", SDL_GetError());
    PixelRect clip = currentClip();
    if (!(clip == PixelRect{0, 0, width(), height()})) applyClip(&clip);
    return img;
}

void SdlRenderer::present() { SDL_RenderPresent(r_); }

}  // namespace ve
