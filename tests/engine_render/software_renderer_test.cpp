#include <SDL.h>
#include <sched.h>

#include "engine/render/sdl_renderer.h"
#include "render_fixture.h"

using namespace ve;

namespace {
int countColour(const Image& img, Color4B c) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const uint8_t* p = img.pixel(x, y);
            n += p[0] == c.r && p[1] == c.g && p[2] == c.b;
        }
    return n;
}
Quad solid(Vec2 o, Vec2 ax, Vec2 ay, Color4B c) { Quad q; q.origin = o; q.axisX = ax; q.axisY = ay; q.color = c; return q; }
}  // namespace

TEST(SoftwareRendererTest, CoverageByPixelCentres) {
    struct Case { const char* what; Quad q; int pixels; };
    const Color4B red{255, 0, 0, 255};
    const Case cases[] = {
        {"aligned 4×3", solid({2, 2}, {4, 0}, {0, 3}, red), 12},
        {"half-pixel shift covers the same count", solid({2.5f, 2.5f}, {4, 0}, {0, 3}, red), 12},
        {"a sliver between centres covers nothing", solid({2.6f, 2}, {0.8f, 0}, {0, 3}, red), 0},
        {"negative axes (flipped) still fill", solid({6, 5}, {-4, 0}, {0, -3}, red), 12},
        {"rotated 45° square of side 4·√2", solid({8, 2}, {4, 4}, {-4, 4}, red), 32},
        {"clipped by the target's edge", solid({-2, -2}, {4, 0}, {0, 4}, red), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareRenderer r(16, 16);
        r.clear({0, 0, 0, 255});
        r.drawQuads(nullptr, &c.q, 1);
        EXPECT_EQ(countColour(r.frame(), red), c.pixels);
    }
}

TEST(SoftwareRendererTest, NeighbouringQuadsShareNoPixel) {
    SoftwareRenderer r(16, 16);
    r.clear({0, 0, 0, 0});
    // Two half-transparent quads meeting at x = 5.3: a double-painted pixel would be darker.
    Quad a = solid({1, 1}, {4.3f, 0}, {0, 5}, {255, 255, 255, 128});
    Quad b = solid({5.3f, 1}, {4.3f, 0}, {0, 5}, {255, 255, 255, 128});
    r.drawQuads(nullptr, &a, 1);
    r.drawQuads(nullptr, &b, 1);
    for (int x = 0; x < 16; ++x) EXPECT_TRUE(r.frame().pixel(x, 3)[3] == 0 || r.frame().pixel(x, 3)[3] == 128) << x;
}

TEST(SoftwareRendererTest, ClipLimitsDrawing) {
    SoftwareRenderer r(16, 16);
    r.clear({0, 0, 0, 255});
    r.pushClip({4, 4, 8, 8});
    r.pushClip({6, 0, 16, 16});  // nested: the intersection
    Quad q = solid({0, 0}, {16, 0}, {0, 16}, {0, 255, 0, 255});
    r.drawQuads(nullptr, &q, 1);
    r.popClip();
    r.popClip();
    EXPECT_EQ(countColour(r.frame(), {0, 255, 0, 255}), 2 * 4);
}

TEST(SoftwareRendererTest, TintMultipliesAndAlphaBlends) {
    Image white(1, 1);
    uint8_t* p = white.pixel(0, 0);
    p[0] = p[1] = p[2] = p[3] = 255;
    RefPtr<Texture> t = RefPtr<Texture>::adopt(new Texture(white));
    SoftwareRenderer r(2, 1);
    r.clear({0, 0, 200, 255});
    Quad q = solid({0, 0}, {1, 0}, {0, 1}, {255, 128, 0, 128});
    q.u0 = 0; q.u1 = 1; q.v0 = 1; q.v1 = 0;
    r.drawQuads(t.get(), &q, 1);
    const uint8_t* d = r.frame().pixel(0, 0);
    EXPECT_EQ(d[0], 128);  // 255 over 0 at half
    EXPECT_EQ(d[1], 64);
    EXPECT_NEAR(d[2], 100, 1);  // the blue below shows through half
    EXPECT_EQ(d[3], 255);
}

// The same scene drawn by our software renderer and by SDL's renderer (its software
// backend, so no display is needed) gives the same picture up to edge antialiasing.
TEST_F(RenderTest, SameSceneSamePictureInBothBackends) {
    writePng("block.png", 8, 8, {255, 200, 0, 255});
    Director::instance().setClearColor({20, 40, 60, 255});
    scene()->addChild(LayerColor::create({0, 0, 255, 255}, 30, 20));
    Sprite* s = Sprite::create("block.png");
    s->setPosition(40, 40);
    s->setScale(2);
    scene()->addChild(s);
    Sprite* t = Sprite::create("block.png");
    t->setPosition(20, 48);
    t->setColor({255, 0, 255});
    t->setOpacity(128);
    scene()->addChild(t);
    const Image ours = draw();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    Image theirs;
    {
        SdlRenderer backend(sdl);
        Director::instance().drawScene(backend);
        theirs = backend.readPixels();
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    ASSERT_EQ(theirs.width(), 64);
    int differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int k = 0; k < 3; ++k)
                if (std::abs(ours.pixel(x, y)[k] - theirs.pixel(x, y)[k]) > 3) { ++differing; break; }
    // Only pixels along the edges of shapes may differ.
    EXPECT_LT(differing, 64 * 64 / 50) << "pixels differing: " << differing;
    EXPECT_EQ(ours.pixel(44, 64 - 1 - 40)[0], 255);  // the scaled sprite's inside
    EXPECT_EQ(theirs.pixel(44, 64 - 1 - 40)[0], 255);
}

TEST(SoftwareRendererTest, SamePixelsWhateverTheNumberOfWorkers) {
    Image tex(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = tex.pixel(x, y);
            p[0] = static_cast<uint8_t>(x * 30); p[1] = static_cast<uint8_t>(y * 30); p[2] = 90;
            p[3] = static_cast<uint8_t>((x + y) * 16);
        }
    RefPtr<Texture> t = RefPtr<Texture>::adopt(new Texture(tex));
    std::vector<Quad> quads;
    for (int i = 0; i < 300; ++i) {
        Quad q;
        q.origin = {float(i * 7 % 200), float(i * 13 % 300)};
        q.axisX = {float(10 + i % 30), float(i % 5)};
        q.axisY = {float(-(i % 4)), float(10 + i % 20)};
        q.u0 = 0; q.u1 = 8; q.v0 = 8; q.v1 = 0;
        q.color = {255, uint8_t(128 + i % 128), 255, uint8_t(100 + i % 156)};
        quads.push_back(q);
    }
    Image pictures[3];
    const int workers[3] = {1, 3, 8};
    for (int k = 0; k < 3; ++k) {
        SoftwareRenderer r(240, 360);
        r.setWorkers(workers[k]);
        r.clear({10, 20, 30, 255});
        r.pushClip({5, 5, 230, 300});
        for (auto& q : quads) r.drawQuads(t.get(), &q, 1);
        r.popClip();
        pictures[k] = r.readPixels();
    }
    EXPECT_EQ(pictures[0].encodePng(), pictures[1].encodePng());
    EXPECT_EQ(pictures[0].encodePng(), pictures[2].encodePng());
}

TEST(SoftwareRendererTest, WorkersFollowTheAffinityMaskAndSmallFramesUseNone) {
    // Confined to one CPU, a renderer shares out nothing.
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &saved)) { CPU_SET(c, &one); break; }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(SoftwareRenderer::usableCpus(), 1);
    {
        SoftwareRenderer confined(614, 1024);
        EXPECT_EQ(confined.workers(), 1);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
    EXPECT_EQ(SoftwareRenderer::usableCpus(), CPU_COUNT(&saved));

    // With workers allowed, a small picture is still drawn on the calling thread, and a
    // frame starts the pool.
    RefPtr<Texture> t = RefPtr<Texture>::adopt(new Texture(Image(4, 4)));
    auto drawSome = [&](SoftwareRenderer& r) {
        r.clear({0, 0, 0, 255});
        for (int i = 0; i < 20; ++i) {
            Quad q;
            q.origin = {float(i * 3), float(i * 5)};
            q.axisX = {20, 0};
            q.axisY = {0, 20};
            q.u0 = 0; q.u1 = 4; q.v0 = 4; q.v1 = 0;
            r.drawQuads(t.get(), &q, 1);
        }
        r.readPixels();
    };
    SoftwareRenderer small(120, 40);
    small.setWorkers(4);
    drawSome(small);
    EXPECT_FALSE(small.hasWorkerThreads());
    SoftwareRenderer frame(614, 1024);
    frame.setWorkers(4);
    EXPECT_FALSE(frame.hasWorkerThreads());  // none before there is something to draw
    drawSome(frame);
    EXPECT_TRUE(frame.hasWorkerThreads());
}
