#include "engine/render/font.h"
#include "render_fixture.h"

using namespace ve;

class LabelTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Fonts::instance().setAlias("Test", Fonts::systemFallback());
    }
};

TEST_F(LabelTest, MeasuredSizeWrapAndLines) {
    Label* one = Label::create("Hello", "Test", 20);
    EXPECT_GT(one->getContentSize().width, 30);
    EXPECT_EQ(one->lineCount(), 1u);
    const float lineHeight = one->getContentSize().height;
    Label* wrapped = Label::create("Assalamu alaikum warahmatullah", "Test", 20, Size(120, 0));
    EXPECT_EQ(wrapped->getContentSize().width, 120);
    EXPECT_GE(wrapped->lineCount(), 2u);
    EXPECT_FLOAT_EQ(wrapped->getContentSize().height, lineHeight * wrapped->lineCount());
    Label* newline = Label::create("Imsak\nSubuh", "Test", 20);
    EXPECT_EQ(newline->lineCount(), 2u);
    Label* longWord = Label::create("Subhanallahwalhamdulillah", "Test", 20, Size(60, 0));
    EXPECT_GE(longWord->lineCount(), 3u);  // broken between letters
    EXPECT_EQ(Label::create("", "Test", 20)->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, UnicodeTransliterationMeasures) {
    Label* plain = Label::create("a h a", "Test", 24);
    Label* marked = Label::create("ā ḥ ʿa", "Test", 24);
    EXPECT_GT(marked->getContentSize().width, plain->getContentSize().width * 0.8f);
    EXPECT_EQ(marked->displayedText(), "ā ḥ ʿa");
}

TEST_F(LabelTest, AlignmentPlacesInkInTheBox) {
    struct Case { TextHAlignment h; int inkFrom, inkTo; };  // where the ink's columns may lie
    const Case cases[] = {{TextHAlignment::Left, 0, 20}, {TextHAlignment::Center, 20, 44}, {TextHAlignment::Right, 44, 64}};
    for (const auto& c : cases) {
        Label* l = Label::create("ii", "Test", 16, Size(64, 20), c.h, TextVAlignment::Center);
        l->setAnchorPoint({0, 0});
        scene()->addChild(l);
        const Image& f = draw();
        int minX = 64, maxX = -1;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (f.pixel(x, y)[0] > 128) { minX = std::min(minX, x); maxX = std::max(maxX, x); }
        EXPECT_GE(minX, c.inkFrom);
        EXPECT_LE(maxX, c.inkTo);
        l->removeFromParent();
    }
}

TEST_F(LabelTest, ColourTintsTheWhiteGlyphs) {
    Label* l = Label::create("■■■", "Test", 30);
    l->setColor({0, 200, 0});
    l->setPosition(32, 32);
    scene()->addChild(l);
    const Image& f = draw();
    int green = 0, other = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = f.pixel(x, y);
            if (p[1] > 150) ++green;
            if (p[0] > 20 || p[2] > 20) ++other;
        }
    EXPECT_GT(green, 50);
    EXPECT_EQ(other, 0);
}

TEST_F(LabelTest, MissingFontLogsOnceAndFallsBack) {
    LogCapture capture;
    Label* a = Label::create("Velmira", "fonts/NoSuchFont.ttf", 20);
    Label* b = Label::create("Velmira", "fonts/NoSuchFont.ttf", 20);
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_EQ(a->getContentSize(), b->getContentSize());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("fonts/NoSuchFont.ttf"), std::string::npos);
}
