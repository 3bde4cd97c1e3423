// The ayah layout on the generated glyph sheet: line height, line breaks, the pen
// rules, pause-mark room, mark anchors, the ornament and prostration sign, and the
// reuse order of pooled sprites.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "core/Theme.h"
#include "engine/render/sprite_frame.h"
#include "engine/services/file_utils.h"
#include "quran/ArabicSpritePool.h"
#include "quran/AyatView.h"
#include "quran/QuranVariable.h"
#include "resources_support.h"

namespace {

class AyatViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ve::AutoreleasePool scope;
        ASSERT_TRUE(quran_test::loadReaderSheets());
    }
    void SetUp() override {
        qv = QuranVariable::getInstance();
        qv->mushafStyle = 0;
        view = AyatView::create();
        view->zoom = 0.7f;
        view->setWidth(614);
    }

    static float widthOf(int code) {
        return ve::SpriteFrameCache::instance().spriteFrameByName(std::to_string(code) + ".png")->getContentSize().width;
    }
    static float frameWidth(const char* name) {
        return ve::SpriteFrameCache::instance().spriteFrameByName(name)->getContentSize().width;
    }
    // An ayah of words given as letter codes.
    static NewAyat ayahOf(std::vector<std::vector<int>> words, int number = 1) {
        NewAyat a;
        a.surah = 2;
        a.ayah = number;
        for (auto& w : words) {
            NewWords nw;
            for (int code : w) nw.letters.push_back({code, 0, {}});
            a.words.push_back(nw);
        }
        return a;
    }
    ve::Sprite* glyph(size_t i) { return view->glyphSprites->at(i); }

    ve::AutoreleasePool pool;
    QuranVariable* qv = nullptr;
    ve::RefPtr<AyatView> view;
};

// Letter codes of the sheet with a known role.
// 164 is a letter that never follows a final alef (the medial beh): the layout's "no room
// after alef + madda before 164" is kept as a rule but never fires on the text.
constexpr int kAlefFinal = 62, kNoRoomAfterMadda = 164, kWaw = 175, kAlefWasla = 176, kRoundedZero = 244, kMadda = 251;
constexpr int kBehInitial = 51, kPause = 74;

}  // namespace

TEST_F(AyatViewTest, OneLineAyahIsThirtyPlusOneLineHigh) {
    NewAyat a = ayahOf({{kBehInitial, kAlefFinal}});
    view->setAyat(&a);
    view->generateAyatINA2();
    EXPECT_FLOAT_EQ(view->getHeight(), 121);  // 30 + 130 x 0.7
    view->zoom = 1;
    view->generateAyatINA2();
    EXPECT_FLOAT_EQ(view->getHeight(), 160);
}

TEST_F(AyatViewTest, LettersRunRightToLeftByTheirWidths) {
    NewAyat a = ayahOf({{kBehInitial, kAlefFinal}, {kWaw}});
    view->setAyat(&a);
    view->generateAyatINA2();
    const float z = 0.7f;
    ASSERT_EQ(view->glyphSprites->count(), 3u);
    EXPECT_FLOAT_EQ(glyph(0)->getPositionX(), 599);
    EXPECT_FLOAT_EQ(glyph(0)->getPositionY(), -30);
    EXPECT_EQ(glyph(0)->getAnchorPoint(), ve::Vec2(1, 1));
    EXPECT_FLOAT_EQ(glyph(1)->getPositionX(), 599 - widthOf(kBehInitial) * z);
    // The next word starts 20 units (not scaled) left of the first.
    float firstWidth = (widthOf(kBehInitial) + widthOf(kAlefFinal)) * z;
    EXPECT_FLOAT_EQ(glyph(2)->getPositionX(), 599 - (firstWidth + 20));
}

TEST_F(AyatViewTest, EachFurtherLineAddsOneLineHeight) {
    // Words of ten isolated waws until the ayah needs three lines at width 614.
    std::vector<std::vector<int>> words(12, std::vector<int>(10, kWaw));
    NewAyat a = ayahOf(words);
    view->setAyat(&a);
    view->generateAyatINA2();
    std::set<float> lines;
    for (ve::Sprite* s : *view->glyphSprites) lines.insert(s->getPositionY());
    ASSERT_GE(lines.size(), 2u);
    float lowest = *lines.begin();
    float ornamentY = view->ornament->getPositionY();
    float y = std::min(lowest, ornamentY);
    EXPECT_FLOAT_EQ(view->getHeight(), std::trunc(std::fabs(y)) + 91);
    for (float l : lines) EXPECT_NEAR(std::fmod(-30 - l, 91.0f), 0, 1e-3);
}

TEST_F(AyatViewTest, AWordWiderThanTheLineMovesDownEvenFirst) {
    NewAyat a = ayahOf({std::vector<int>(12, kWaw)});
    view->setWidth(120);
    view->setAyat(&a);
    view->generateAyatINA2();
    // The first line stays empty; the word starts at the right margin and overflows left.
    EXPECT_FLOAT_EQ(glyph(0)->getPositionY(), -30 - 91);
    EXPECT_FLOAT_EQ(glyph(0)->getPositionX(), 105);
    EXPECT_LT(glyph(11)->getPositionX(), 15);
}

struct PenCase {
    const char* name;
    int letter;
    int mark;
    int next;
    float extra;  // extra pen movement after the letter, in units at zoom 1
};
// Cases are shown by name in test listings.
void PrintTo(const PenCase& c, std::ostream* os) { *os << c.name; }

class AyatViewPen : public AyatViewTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(AyatViewPen, SpacingRules) {
    const PenCase& c = GetParam();
    NewAyat a = ayahOf({{c.letter, c.next}});
    a.words[0].letters[0].marks.push_back({c.mark, 0, 0, 0});
    view->setAyat(&a);
    view->generateAyatINA2();
    const float z = 0.7f;
    ve::Sprite* second = view->glyphSprites->at(2);  // letter, its mark, the next letter
    EXPECT_NEAR(second->getPositionX(), 599 - (widthOf(c.letter) + c.extra) * z, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rules, AyatViewPen,
                         ::testing::Values(PenCase{"alef_with_madda", kAlefFinal, kMadda, kBehInitial, 10},
                                           PenCase{"alef_with_madda_before_code_164", kAlefFinal, kMadda, kNoRoomAfterMadda, 0},
                                           PenCase{"wasla_code_with_madda", kAlefWasla, kMadda, kBehInitial, 10},
                                           PenCase{"waw_with_rounded_zero", kWaw, kRoundedZero, kBehInitial, 2},
                                           PenCase{"waw_with_madda", kWaw, kMadda, kBehInitial, 0},
                                           PenCase{"pause_mark", kBehInitial, kPause, kAlefFinal, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AyatViewTest, PauseMarkRoomCountsInTheWordWidth) {
    NewAyat plain = ayahOf({{kBehInitial}, {kWaw}});
    NewAyat paused = plain;
    paused.words[0].letters[0].marks.push_back({kPause, 0, 0, 0});
    view->setAyat(&plain);
    view->generateAyatINA2();
    float plainX = glyph(1)->getPositionX();
    view->setAyat(&paused);
    view->generateAyatINA2();
    EXPECT_NEAR(glyph(2)->getPositionX(), plainX - 20 * 0.7f, 1e-3);
}

TEST_F(AyatViewTest, MarksSitAtTheirOffsetsWithTheSetsAnchor) {
    NewAyat a = ayahOf({{kBehInitial}});
    a.words[0].letters[0].marks.push_back({kMadda, 5, 10, -20});
    view->setAyat(&a);
    view->generateAyatINA2();
    ve::Sprite* mark = glyph(1);
    EXPECT_FLOAT_EQ(mark->getPositionX(), 599 + 10 * 0.7f);
    EXPECT_FLOAT_EQ(mark->getPositionY(), -30 - 20 * 0.7f);
    EXPECT_EQ(mark->getAnchorPoint(), ve::Vec2(0.5f, 0.5f));
    EXPECT_EQ(mark->getColor(), Theme::tajwid(5));
    EXPECT_EQ(glyph(0)->getColor(), Theme::colour(ColourRole::ArabicInk));
    qv->mushafStyle = 1;
    view->generateAyatINA2();
    EXPECT_EQ(glyph(1)->getAnchorPoint(), ve::Vec2(0.5f, 0));
}

TEST_F(AyatViewTest, OrnamentClosesTheAyahWithItsNumber) {
    NewAyat a = ayahOf({{kBehInitial, kAlefFinal}}, 255);
    view->setAyat(&a);
    view->generateAyatINA2();
    const float z = 0.7f;
    float wordWidth = (widthOf(kBehInitial) + widthOf(kAlefFinal)) * z;
    EXPECT_TRUE(view->ornament->isVisible());
    EXPECT_FALSE(view->bookmarkedOrnament->isVisible());
    EXPECT_FLOAT_EQ(view->ornament->getPositionX(), 599 - (wordWidth + 35 * z));
    EXPECT_FLOAT_EQ(view->ornament->getPositionY(), -30);
    EXPECT_EQ(view->numberLabel->getString(), "255");
    EXPECT_EQ(view->numberLabel->getParent(), view->ornament.get());

    a.isBookmarked = true;
    view->generateAyatINA2();
    EXPECT_TRUE(view->bookmarkedOrnament->isVisible());
    EXPECT_FALSE(view->ornament->isVisible());

    view->ornamentVisible = false;
    view->generateAyatINA2();
    EXPECT_FALSE(view->bookmarkedOrnament->isVisible());
    EXPECT_FLOAT_EQ(view->getHeight(), 121);
}

TEST_F(AyatViewTest, SajdahSignLeftOfTheLastWordAndOrnamentLeftOfTheSign) {
    NewAyat a = ayahOf({{kBehInitial, kAlefFinal}}, 15);
    a.isSajdah = true;
    view->setAyat(&a);
    view->generateAyatINA2();
    const float z = 0.7f;
    float wordWidth = (widthOf(kBehInitial) + widthOf(kAlefFinal)) * z;
    float sign = frameWidth("sajdah.png") * z;
    EXPECT_TRUE(view->sajdahSign->isVisible());
    EXPECT_FLOAT_EQ(view->sajdahSign->getPositionX(), 599 - (wordWidth + sign) + 5);
    EXPECT_FLOAT_EQ(view->ornament->getPositionX(), 599 - (wordWidth + sign + 35 * z));
    EXPECT_LT(view->ornament->getPositionX(), view->sajdahSign->getPositionX());
}

TEST_F(AyatViewTest, SajdahSignAndOrnamentThatDoNotFitOpenANewLine) {
    // A word that fills the line: sign and ornament move to the next line, sign at the right.
    int n = 1;
    while ((n + 1) * widthOf(kWaw) * 0.7f < 614 - 15 - 25) ++n;
    NewAyat a = ayahOf({std::vector<int>(size_t(n), kWaw)}, 15);
    a.isSajdah = true;
    view->setAyat(&a);
    view->generateAyatINA2();
    EXPECT_FLOAT_EQ(glyph(0)->getPositionY(), -30);
    EXPECT_FLOAT_EQ(view->sajdahSign->getPositionY(), -30 - 91);
    EXPECT_FLOAT_EQ(view->sajdahSign->getPositionX(), 599);
    EXPECT_FLOAT_EQ(view->ornament->getPositionX(), 599 - frameWidth("ayyahnonbook.png") - 5);
    EXPECT_FLOAT_EQ(view->ornament->getPositionY(), -30 - 91);
    EXPECT_FLOAT_EQ(view->getHeight(), 121 + 91);
}

TEST_F(AyatViewTest, PoolGivesDistinctSpritesAndReusesTheLastReturnedFirst) {
    ArabicSpritePool* p = ArabicSpritePool::getInstance();
    ve::Sprite* first = p->createArabicSprite(kWaw);
    ve::Sprite* second = p->createArabicSprite(kWaw);
    EXPECT_NE(first, second);
    p->addToPool(first);
    p->addToPool(second);
    EXPECT_EQ(p->createArabicSprite(kWaw), second);
    EXPECT_EQ(p->createArabicSprite(kWaw), first);

    NewAyat a = ayahOf({{kWaw, kWaw}});
    view->setAyat(&a);
    view->generateAyatINA2();
    ve::Sprite* s0 = glyph(0);
    ve::Sprite* s1 = glyph(1);
    size_t idle = p->idleCount(kWaw);
    view->removeFromView();
    EXPECT_EQ(view->glyphSprites->count(), 0u);
    EXPECT_TRUE(view->glyphBatch->getChildren().empty());
    EXPECT_FALSE(view->ornament->isVisible());
    EXPECT_EQ(p->idleCount(kWaw), idle + 2);
    EXPECT_EQ(p->createArabicSprite(kWaw), s1);
    EXPECT_EQ(p->createArabicSprite(kWaw), s0);
    p->addToPool(s0);
    p->addToPool(s1);
    p->addToPool(first);
    p->addToPool(second);
}

TEST_F(AyatViewTest, RebuildTakesNoNewSpriteWhenThePoolHasEnough) {
    NewAyat a = ayahOf({{kBehInitial, kAlefFinal}, {kWaw}});
    view->setAyat(&a);
    view->generateAyatINA2();
    auto sprites = [&] {
        std::vector<ve::Sprite*> out;
        for (ve::Sprite* s : *view->glyphSprites) out.push_back(s);
        return out;
    };
    std::vector<ve::Sprite*> before = sprites();
    view->generateAyatINA2();
    std::vector<ve::Sprite*> after = sprites();
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST_F(AyatViewTest, GlyphCodesOutsideTheBucketsAreDrawnButNotPooled) {
    ArabicSpritePool* p = ArabicSpritePool::getInstance();
    ve::Sprite* s = p->createArabicSprite(7);
    ASSERT_NE(s, nullptr);
    s->retain();
    p->addToPool(s);
    EXPECT_EQ(p->idleCount(7), 0u);
    s->release();
}
