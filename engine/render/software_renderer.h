#pragma once
// The headless backend: draws into an RGBA picture in memory. Same inputs give the
// same pixels on every machine (nearest-texel sampling, integer blending).
#include <vector>

#include "engine/render/renderer.h"

namespace ve {

class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer(int width, int height);

    int width() const override { return target().width(); }
    int height() const override { return target().height(); }
    void clear(Color4B color) override;
    void drawQuads(const Texture* texture, const Quad* quads, size_t count) override;
    void beginOffscreen(int width, int height, Color4B clear) override;
    Image endOffscreen() override;
    Image readPixels() override { return target(); }

    // The frame as drawn so far.
    const Image& frame() const { return frame_; }
    void resize(int width, int height);

protected:
    void applyClip(const PixelRect* clip) override;

private:
    Image& target() { return offscreen_.empty() ? frame_ : offscreen_.back(); }
    const Image& target() const { return offscreen_.empty() ? frame_ : offscreen_.back(); }
    void drawQuad(const Texture* texture, const Quad& q);

    Image frame_;
    std::vector<Image> offscreen_;
    PixelRect clip_;
};

}  // namespace ve
