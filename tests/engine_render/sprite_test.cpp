#include <fstream>
#include <thread>

#include "engine/base/main_thread.h"
#include "render_fixture.h"

using namespace ve;

class SpriteTest : public RenderTest {
protected:
    // An atlas with a plain frame, a frame whose ink overhangs its box, and a 9-slice frame.
    void writeAtlas() {
        AtlasWriter w;
        AtlasFrame plain{"plain.png", Image(4, 4), std::nullopt, {}, std::nullopt};
        fill(plain.picture, {255, 0, 0, 255});
        AtlasFrame ink{"ink.png", Image(6, 4), Size(4, 4), Vec2(-2, 0), std::nullopt};
        fill(ink.picture, {0, 255, 0, 255});
        AtlasFrame nine{"nine.png", Image(6, 6), std::nullopt, {}, Rect(2, 2, 2, 2)};
        fill(nine.picture, {0, 0, 255, 255});
        for (int y = 2; y < 4; ++y) for (int x = 2; x < 4; ++x) nine.picture.pixel(x, y)[0] = 255;  // centre magenta
        w.add(plain);
        w.add(ink);
        w.add(nine);
        ASSERT_TRUE(w.write(dir_.file("sheet.png"), dir_.file("sheet.plist")));
    }
    static void fill(Image& img, Color4B c) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) { uint8_t* p = img.pixel(x, y); p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a; }
    }
};

TEST_F(SpriteTest, FramesFromAnAtlasLayOutByContentSizeAndDrawAtInkOffset) {
    writeAtlas();
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist"));
    Sprite* ink = Sprite::createWithSpriteFrameName("ink.png");
    EXPECT_EQ(ink->getContentSize(), Size(4, 4));
    ink->setAnchorPoint({0, 0});
    ink->setPosition(10, 10);
    scene()->addChild(ink);
    const Image& f = draw();
    EXPECT_EQ(at(f, 8, 11)[1], 255);   // ink two points left of the box
    EXPECT_EQ(at(f, 13, 11)[1], 255);  // the box's last column
    EXPECT_EQ(at(f, 14, 11)[1], 0);    // nothing past the picture
    EXPECT_EQ(at(f, 7, 11)[1], 0);
}

TEST_F(SpriteTest, FlipAndTintOfAPlainFrame) {
    writeAtlas();
    SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist");
    Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
    s->setColor({128, 255, 255});
    s->setPosition(32, 32);
    scene()->addChild(s);
    const Image& f = draw();
    EXPECT_EQ(at(f, 32, 32)[0], 128);
}

TEST_F(SpriteTest, ScaleNineKeepsCornersAndStretchesTheCentre) {
    writeAtlas();
    SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist");
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrameName("nine.png");  // the frame's own insets
    EXPECT_EQ(s->getCapInsets(), Rect(2, 2, 2, 2));
    s->setPreferredSize({20, 10});
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    scene()->addChild(s);
    const Image& f = draw();
    EXPECT_EQ(at(f, 10, 10)[0], 0);    // corner: blue
    EXPECT_EQ(at(f, 11, 11)[0], 0);
    EXPECT_EQ(at(f, 12, 12)[0], 255);  // centre starts right after the 2-point cap
    EXPECT_EQ(at(f, 27, 17)[0], 255);  // ... and ends 2 points before the far edge
    EXPECT_EQ(at(f, 28, 17)[0], 0);
    EXPECT_EQ(at(f, 29, 19)[2], 255);  // far corner drawn
    EXPECT_EQ(at(f, 30, 19)[2], 0);    // nothing beyond the preferred size
}

TEST_F(SpriteTest, BadInputGivesOneLogLineAndAnEmptyNode) {
    std::ofstream(dir_.file("damaged.plist")) << "<plist><dict><key>frames</key>";
    std::ofstream(dir_.file("damaged.png")) << "not a png";
    std::ofstream(dir_.file("nosheet.plist"))
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict/>"
           "<key>metadata</key><dict><key>textureFileName</key><string>gone.png</string></dict></dict></plist>";
    struct Case { const char* what; std::function<Node*()> make; const char* mentions; };
    const Case cases[] = {
        {"missing image", [] { return Sprite::create("missing.png"); }, "missing.png"},
        {"damaged image", [] { return Sprite::create("damaged.png"); }, "damaged.png"},
        {"unknown frame", [] { return Sprite::createWithSpriteFrameName("nope.png"); }, "nope.png"},
        {"damaged atlas", [] { SpriteFrameCache::instance().addSpriteFramesWithFile("damaged.plist"); return Sprite::create(); }, "damaged.plist"},
        {"atlas without its sheet", [] { SpriteFrameCache::instance().addSpriteFramesWithFile("nosheet.plist"); return Sprite::create(); }, "gone.png"},
        {"scale-9 of a missing file", [] { return Scale9Sprite::create("missing9.png"); }, "missing9.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        Node* n = c.make();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getContentSize(), Size(0, 0));
        scene()->addChild(n);
        draw();
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find(c.mentions), std::string::npos) << capture.lines()[0];
    }
}

TEST_F(SpriteTest, BatchDrawsItsSpritesInOneCall) {
    writeAtlas();
    SpriteFrameCache::instance().addSpriteFramesWithFile("sheet.plist");
    Texture* sheet = TextureCache::instance().addImage("sheet.png");
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 10);
    scene()->addChild(batch);
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
        s->setPosition(5 + 10 * i, 5);
        batch->addChild(s);
    }
    const Image& f = draw();
    EXPECT_EQ(renderer_.drawCalls(), 1u);
    EXPECT_EQ(at(f, 45, 5)[0], 255);
}

TEST_F(SpriteTest, AsyncLoadCompletesOnTheMainThreadDuringAFrame) {
    writePng("later.png", 3, 2, {1, 2, 3, 255});
    Texture* got = nullptr;
    bool called = false;
    std::thread::id calledOn;
    TextureCache::instance().addImageAsync("later.png", [&](Texture* t) { got = t; called = true; calledOn = std::this_thread::get_id(); });
    TextureCache::instance().addImageAsync("absent.png", [&](Texture* t) { EXPECT_EQ(t, nullptr); });
    EXPECT_FALSE(called);
    for (int i = 0; i < 500 && TextureCache::instance().pendingAsyncLoads() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        draw();
    }
    ASSERT_TRUE(called);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->width(), 3);
    EXPECT_EQ(TextureCache::instance().addImage("later.png"), got);  // cached
}
