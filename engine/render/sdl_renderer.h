#pragma once
// The window backend's renderer: draws through an SDL_Renderer with SDL_RenderGeometry
// (hardware where available; SDL's software renderer also works, with no display).
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ve {

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);  // not owned
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    int width() const override;
    int height() const override;
    void clear(Color4B color) override;
    void drawQuads(const Texture* texture, const Quad* quads, size_t count) override;
    void beginOffscreen(int width, int height, Color4B clear) override;
    Image endOffscreen() override;
    Image readPixels() override;
    void present() override;

    // Uploaded copies of textures (dropped when the texture goes away).
    size_t uploadedTextures() const { return uploads_.size(); }

protected:
    void applyClip(const PixelRect* clip) override;

private:
    SDL_Texture* upload(const Texture* t);
    SDL_Renderer* r_;
    std::unordered_map<uint64_t, SDL_Texture*> uploads_;
    int listener_ = 0;
    struct Target { SDL_Texture* texture; int w, h; };
    std::vector<Target> offscreen_;
};

}  // namespace ve
