#include <fstream>

#include "engine/render/bitmap_label.h"
#include "engine/render/clip_node.h"
#include "engine/render/render_texture.h"
#include "engine/render/text_field.h"
#include "render_fixture.h"

using namespace ve;

class TextAndTargetsTest : public RenderTest {
protected:
    void TearDown() override {
        BitmapFont::purgeCache();
        RenderTest::TearDown();
    }
    // A font of three 4×6 glyphs, "A", "B" and " " (advance 5, 3), with A-B kerning −1.
    void writeFont(const std::string& name = "tiny.fnt") {
        writePng("tiny.png", 16, 8, {255, 255, 255, 255});
        std::ofstream(dir_.file(name)) << "info face=\"Tiny\" size=8\n"
                                          "common lineHeight=8 base=6 scaleW=16 scaleH=8 pages=1\n"
                                          "page id=0 file=\"tiny.png\"\n"
                                          "chars count=3\n"
                                          "char id=65 x=0 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0\n"
                                          "char id=66 x=5 y=0 width=4 height=6 xoffset=0 yoffset=1 xadvance=5 page=0\n"
                                          "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=3 page=0\n"
                                          "kernings count=1\n"
                                          "kerning first=65 second=66 amount=-1\n";
    }
};

TEST_F(TextAndTargetsTest, BitmapLabelMeasuresWithAdvancesAndKerning) {
    writeFont();
    struct Case { const char* text; float width; Size size; size_t lines; };
    const Case cases[] = {
        {"A", 0, {5, 8}, 1},
        {"AB", 0, {9, 8}, 1},       // 5 + 5 − 1
        {"BA", 0, {10, 8}, 1},      // no kerning this way round
        {"A\nAB", 0, {9, 16}, 2},
        {"AB AB AB", 20, {20, 24}, 3},  // wraps between words
        {"AAAAAA", 12, {12, 24}, 3},    // a long word breaks between letters
        {"", 0, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LabelBMFont* l = LabelBMFont::create(c.text, "tiny.fnt", c.width);
        EXPECT_EQ(l->getContentSize(), c.size);
        EXPECT_EQ(l->lineCount(), c.lines);
    }
}

TEST_F(TextAndTargetsTest, BitmapLabelDrawsTintedGlyphs) {
    writeFont();
    LabelBMFont* l = LabelBMFont::create("AB", "tiny.fnt");
    l->setAnchorPoint({0, 0});
    l->setPosition(10, 10);
    l->setColor({0, 255, 0});
    scene()->addChild(l);
    const Image& f = draw();
    EXPECT_EQ(at(f, 10, 11)[1], 255);  // A's bottom row: line top 18, yoffset 1, height 6
    EXPECT_EQ(at(f, 10, 11)[0], 0);
    EXPECT_EQ(at(f, 10, 10)[1], 0);
    EXPECT_EQ(at(f, 13, 13)[1], 255);  // A: columns 10..13
    EXPECT_EQ(at(f, 14, 13)[1], 255);  // B from 10 + 5 − 1 = 14: kerning closed the gap
    EXPECT_EQ(at(f, 17, 13)[1], 255);
    EXPECT_EQ(at(f, 18, 13)[1], 0);
}

TEST_F(TextAndTargetsTest, BitmapLabelDrawsALetterItsFontLacksFromTheTrueTypeFonts) {
    writeFont();
    writePng("tiny.png", 16, 8, {200, 40, 40, 255});  // the font's ink: red
    const float plain = LabelBMFont::create("AB", "tiny.fnt")->getContentSize().width;
    LabelBMFont* l = LabelBMFont::create("A\u1E25B", "tiny.fnt");  // AḥB
    const float marked = l->getContentSize().width;
    EXPECT_GT(marked, plain + 2);
    l->setAnchorPoint({0, 0});
    l->setPosition(10, 10);
    scene()->addChild(l);
    const Image& f = draw();
    // Red ink between A (columns 10..13) and B (from 10 + marked − 5), within the line.
    int ink = 0;
    for (int x = 15; x < 10 + static_cast<int>(marked) - 5; ++x)
        for (int y = 8; y <= 19; ++y) ink += at(f, x, y)[0] > 100 && at(f, x, y)[1] < 80 ? 1 : 0;
    EXPECT_GT(ink, 3);
    EXPECT_EQ(at(f, static_cast<int>(10 + marked - 5), 13)[0], 200);  // B still in its place
}

TEST_F(TextAndTargetsTest, DamagedOrMissingFntGivesOneLineAndAnEmptyLabel) {
    writePng("tiny.png", 16, 8, {255, 255, 255, 255});
    std::ofstream(dir_.file("nocommon.fnt")) << "page id=0 file=\"tiny.png\"\n";
    std::ofstream(dir_.file("outside.fnt")) << "common lineHeight=8\npage id=0 file=\"tiny.png\"\n"
                                               "char id=65 x=14 y=0 width=4 height=6 xadvance=5\n";
    std::ofstream(dir_.file("nopage.fnt")) << "common lineHeight=8\npage id=0 file=\"gone.png\"\n";
    for (const char* file : {"absent.fnt", "nocommon.fnt", "outside.fnt", "nopage.fnt"}) {
        SCOPED_TRACE(file);
        LogCapture capture;
        LabelBMFont* l = LabelBMFont::create("AB", file);
        LabelBMFont::create("AB", file);  // the same file again: no second line
        EXPECT_EQ(l->getContentSize(), Size(0, 0));
        scene()->addChild(l);
        draw();
        size_t naming = 0;
        for (auto& line : capture.lines()) naming += line.find(file) != std::string::npos;
        EXPECT_EQ(naming, 1u);
    }
}

TEST_F(TextAndTargetsTest, ClippingLimitsChildrenToTheRegion) {
    ClippingRectNode* clip = ClippingRectNode::create(Rect(0, 0, 10, 10));
    clip->setPosition(20, 20);
    clip->addChild(LayerColor::create({255, 0, 0, 255}, 40, 40));
    scene()->addChild(clip);
    const Image& f = draw();
    EXPECT_EQ(at(f, 25, 25)[0], 255);
    EXPECT_EQ(at(f, 29, 29)[0], 255);
    EXPECT_EQ(at(f, 30, 25)[0], 0);
    EXPECT_EQ(at(f, 25, 30)[0], 0);
    clip->setClippingEnabled(false);
    EXPECT_EQ(at(draw(), 50, 50)[0], 255);
}

TEST_F(TextAndTargetsTest, RenderTargetCapturesItsWorldRectangleAndSavesJpeg) {
    // A 32 × 16 target centred in the 64 × 64 design area sees world (16..48, 24..40).
    scene()->addChild(LayerColor::create({0, 0, 255, 255}, 64, 64));
    LayerColor* mark = LayerColor::create({255, 255, 255, 255}, 4, 4);
    mark->setPosition(16, 24);  // the target's bottom-left corner
    scene()->addChild(mark);
    draw();
    RenderTexture* rt = RenderTexture::create(32, 16);
    EXPECT_EQ(rt->getCaptureRect(), Rect(16, 24, 32, 16));
    rt->begin();
    rt->drawNode(scene());
    rt->end();
    const Image& img = rt->getImage();
    ASSERT_EQ(img.width(), 32);
    ASSERT_EQ(img.height(), 16);
    EXPECT_EQ(img.pixel(0, 15)[0], 255);  // bottom-left: the mark
    EXPECT_EQ(img.pixel(5, 15)[0], 0);
    EXPECT_EQ(img.pixel(31, 0)[2], 255);  // elsewhere the blue
    FileUtils::instance().setWritablePath(dir_.path());
    ASSERT_TRUE(rt->saveToFile("screenshot.jpg"));
    Image back;
    ASSERT_TRUE(back.loadFile(dir_.file("screenshot.jpg")));
    EXPECT_EQ(back.width(), 32);
    EXPECT_GT(back.pixel(31, 0)[2], 200);
    // The frame on screen is untouched by the off-screen drawing.
    EXPECT_EQ(at(renderer_.frame(), 17, 25)[0], 255);
    LogCapture capture;
    EXPECT_FALSE(RenderTexture::create(4, 4)->saveToFile("never-drawn.jpg"));
    EXPECT_EQ(capture.lines().size(), 1u);
}

namespace {
struct DigitsOnly : TextFieldDelegate {
    std::vector<std::string> offered;
    int detached = 0;
    bool onTextFieldInsertText(TextFieldTTF* f, const char* text, int len) override {
        std::string t(text, static_cast<size_t>(len));
        offered.push_back(t);
        char last = t.back();
        if (last == '\r') { f->detachWithIME(); return true; }
        return !((last >= '0' && last <= '9') || last == '.');
    }
    bool onTextFieldDetachWithIME(TextFieldTTF*) override { ++detached; return false; }
};
}  // namespace

TEST_F(TextAndTargetsTest, TextFieldTakesKeyboardTextThroughItsFilter) {
    Fonts::instance().setAlias("Test", Fonts::systemFallback());
    TextFieldTTF* field = TextFieldTTF::create("0", "Test", 20);
    DigitsOnly filter;
    field->setDelegate(&filter);
    scene()->addChild(field);
    Director& d = Director::instance();
    d.queueText("5");
    d.dispatchInput();
    EXPECT_EQ(field->getInputText(), "");  // no keyboard yet
    EXPECT_EQ(field->getString(), "0");    // the placeholder shows
    ASSERT_TRUE(field->attachWithIME());
    for (const char* t : {"1", "2", "x", ".", "5"}) d.queueText(t);
    d.queueDeleteBackward();
    d.dispatchInput();
    EXPECT_EQ(field->getInputText(), "12.");
    EXPECT_EQ(field->displayedText(), "12.");
    d.queueText("\r");
    d.dispatchInput();
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(filter.detached, 1);
    EXPECT_EQ(filter.offered.size(), 6u);

    // Without a filter, a line end keeps the text before it and closes the keyboard.
    TextFieldTTF* plain = TextFieldTTF::create("", "Test", 20);
    scene()->addChild(plain);
    plain->attachWithIME();
    d.queueText("Selamat\nlagi");
    d.dispatchInput();
    EXPECT_EQ(plain->getInputText(), "Selamat");
    EXPECT_FALSE(plain->isAttached());
    plain->setString("ḥā");
    plain->attachWithIME();
    d.queueDeleteBackward();
    d.dispatchInput();
    EXPECT_EQ(plain->getInputText(), "ḥ");  // a whole character, not a byte
    EXPECT_EQ(plain->getCharCount(), 1u);
}

TEST_F(TextAndTargetsTest, OneFieldHasTheKeyboardAtATime) {
    Fonts::instance().setAlias("Test", Fonts::systemFallback());
    TextFieldTTF* a = TextFieldTTF::create("", "Test", 20);
    TextFieldTTF* b = TextFieldTTF::create("", "Test", 20);
    scene()->addChild(a);
    scene()->addChild(b);
    std::vector<bool> keyboard;
    Director::instance().imeDispatcher().setKeyboardSwitch([&](bool open) { keyboard.push_back(open); });
    a->attachWithIME();
    b->attachWithIME();
    EXPECT_FALSE(a->isAttached());
    EXPECT_TRUE(b->isAttached());
    b->removeFromParent();  // leaving the stage closes the keyboard
    EXPECT_EQ(Director::instance().imeDispatcher().attached(), nullptr);
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
    Director::instance().imeDispatcher().setKeyboardSwitch(nullptr);
}
