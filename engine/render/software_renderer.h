#pragma once
// The headless backend: draws into an RGBA picture in memory. Same inputs give the
// same pixels on every machine (nearest-texel sampling, integer blending).
//
// Quads are recorded and rasterised when the picture is needed (present, readPixels,
// frame, a change of target): the target is cut into bands of rows and each band is
// drawn by one worker, every quad in order, so each pixel sees the same operations in
// the same order whatever the number of workers.
#include <memory>
#include <vector>

#include "engine/base/ref.h"
#include "engine/render/renderer.h"

namespace ve {

class SoftwareRenderer : public Renderer {
public:
    SoftwareRenderer(int width, int height);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    int width() const override { return target().width(); }
    int height() const override { return target().height(); }
    void clear(Color4B color) override;
    void drawQuads(const Texture* texture, const Quad* quads, size_t count) override;
    void beginOffscreen(int width, int height, Color4B clear) override;
    Image endOffscreen() override;
    Image readPixels() override { flush(); return target(); }
    void present() override { flush(); }

    // The frame as drawn so far.
    const Image& frame() { flush(); return frame_; }
    void resize(int width, int height);
    // Workers that rasterise (1: all on the calling thread). Default: the CPUs this
    // process may run on (its affinity mask), at most 8. The threads start with the
    // first frame of at least kSmallFramePixels; smaller ones use no workers.
    void setWorkers(int n);
    int workers() const { return workers_; }
    bool hasWorkerThreads() const { return pool_ != nullptr; }
    static constexpr long kSmallFramePixels = 256 * 256;
    // The CPUs in this thread's affinity mask (the machine's count when it cannot be read).
    static int usableCpus();
    // Rasterises what is recorded.
    void flush();

protected:
    void applyClip(const PixelRect* clip) override;

private:
    Image& target() { return offscreen_.empty() ? frame_ : offscreen_.back(); }
    const Image& target() const { return offscreen_.empty() ? frame_ : offscreen_.back(); }
    struct Command {
        RefPtr<Texture> texture;  // kept alive until drawn
        Quad quad;
        PixelRect clip;
    };
    void drawQuad(const Texture* texture, const Quad& q, const PixelRect& clip);
    void drawBand(int y0, int y1);

    Image frame_;
    std::vector<Image> offscreen_;
    PixelRect clip_;
    std::vector<Command> pending_;
    struct Pool;
    std::unique_ptr<Pool> pool_;
    int workers_ = 1;
};

}  // namespace ve
