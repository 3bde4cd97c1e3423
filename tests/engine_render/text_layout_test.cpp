// Mixed-direction lines and the per-letter fallback of the TrueType labels.
#include "engine/render/bitmap_label.h"
#include "engine/render/text_field.h"
#include "engine/render/text_layout.h"
#include "render_fixture.h"

using namespace ve;

namespace {

// URW Gothic, the application font: Latin-1 and Extended-A only.
const char* const kGothic = "/usr/share/fonts/opentype/urw-base35/URWGothic-Book.otf";

// The characters of a line as they stand from left to right: right-to-left runs
// reversed, their brackets mirrored.
std::string visual(const TextLine& line) {
    std::string out;
    for (const TextRun& run : line.runs) {
        if (!run.rightToLeft) { out += run.utf8; continue; }
        std::vector<std::string> chars;
        for (size_t i = 0; i < run.utf8.size();) {
            size_t n = 1;
            while (i + n < run.utf8.size() && (static_cast<unsigned char>(run.utf8[i + n]) & 0xC0) == 0x80) ++n;
            std::string c = run.utf8.substr(i, n);
            chars.push_back(c == "(" ? ")" : c == ")" ? "(" : c);
            i += n;
        }
        for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
    }
    return out;
}

// Columns of the label's pictures (the tinted text and the emoji) with ink.
std::vector<bool> inkColumns(const Label* l) {
    std::vector<bool> ink;
    for (const Texture* t : {l->getTexture(), l->getColourTexture()}) {
        if (!t) continue;
        const Image& img = t->image();
        ink.resize(img.width(), false);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y)[3] > 128) ink[x] = true;
    }
    return ink;
}

// Pixels of a picture with ink in colour (not grey).
int colouredPixels(const Texture* t) {
    if (!t) return 0;
    int n = 0;
    const Image& img = t->image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const uint8_t* p = img.pixel(x, y);
            n += p[3] > 128 && std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60 ? 1 : 0;
        }
    return n;
}

}  // namespace

class TextLayoutTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        saved_ = Fonts::instance().fallbackFonts();
        savedEmoji_ = Fonts::instance().emojiFont();
        Fonts::instance().setEmojiFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
        Fonts::instance().setAlias("Gothic", kGothic);
        Fonts::instance().setFallbackFonts({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                            "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"});
    }
    void TearDown() override {
        Fonts::instance().setFallbackFonts(saved_);
        Fonts::instance().setEmojiFont(savedEmoji_);
        RenderTest::TearDown();
    }
    TextLayout layout(float size = 24) { return TextLayout(Fonts::instance().chain("Gothic", size)); }
    std::vector<std::string> saved_;
    std::string savedEmoji_;
};

TEST_F(TextLayoutTest, MixedDirectionLinesStandInVisualOrder) {
    struct Case { const char* logical; const char* shown; };
    const Case cases[] = {
        // Left-to-right paragraph: only the Arabic word runs right to left.
        {"Istiqlal (مسجد) 1978", "Istiqlal (دجسم) 1978"},
        // Right-to-left paragraph: words right to left, the number left to right.
        {"مسجد الاستقلال 1978", "1978 لالقتسالا دجسم"},
        {"سورة 2:255", "2:255 ةروس"},
        {"مسجد (النور)", "(رونلا) دجسم"},
        // A right-to-left mark makes the paragraph right to left but keeps the Latin words.
        {"\u200FJl. Merdeka 1", "Jl. Merdeka 1"},
        {"a\u200Fb", "ab"},
        // Isolates: their inside is ordered on its own and nothing outside moves.
        {"Jl. \u2067مسجد 12\u2069 No. 5", "Jl. 12 دجسم No. 5"},
        {"\u2066Jl. Merdeka\u2069 5", "Jl. Merdeka 5"},
        {"\u2068مسجد\u2069 Jakarta", "دجسم Jakarta"},
        // Embeddings and overrides.
        {"\u202Eabc\u202C def", "cba def"},
        {"مسجد \u202Aabc def\u202C", "abc def دجسم"},
        // An Arabic letter mark makes the paragraph right to left.
        {"\u061C١٢٣ abc", "abc ١٢٣"},
    };
    const TextLayout text = layout();
    for (const auto& c : cases) {
        const std::vector<TextLine> lines = text.layout(c.logical, 0);
        ASSERT_EQ(lines.size(), 1u) << c.logical;
        EXPECT_EQ(visual(lines[0]), c.shown) << c.logical;
    }
}

TEST_F(TextLayoutTest, LinesAreWrappedInLogicalOrderThenEachOrdered) {
    const TextLayout text = layout();
    struct Case { const char* logical; const char* firstLine; std::vector<std::string> shown; };
    const Case cases[] = {
        {"Masjid Istiqlal (مسجد الاستقلال) Jakarta", "Masjid Istiqlal (مسجد",
         {"Masjid Istiqlal (دجسم", "لالقتسالا) Jakarta"}},
        {"مسجد الاستقلال جاكرتا", "مسجد الاستقلال", {"لالقتسالا دجسم", "اتركاج"}},
        // A word alone wider than the line is broken between letters.
        {"mmmmmmmmmm", "mmmm", {"mmmm", "mmmm", "mm"}},
    };
    for (const auto& c : cases) {
        // Room for the first line and a little more, never for its next word.
        const float width = static_cast<float>(text.width(c.firstLine)) + 4;
        const std::vector<TextLine> lines = text.layout(c.logical, width);
        std::vector<std::string> shown;
        for (const TextLine& l : lines) {
            shown.push_back(visual(l));
            EXPECT_LE(l.width, width) << c.logical;
        }
        EXPECT_EQ(shown, c.shown) << c.logical;
    }
}

TEST_F(TextLayoutTest, EveryLetterIsDrawnFromAFontThatHasIt) {
    // Letters the application font lacks: transliterations, Vietnamese, quotes, emoji,
    // CJK, and one no font has (drawn as U+FFFD).
    const char* const letters[] = {"ḥ", "ṣ", "ṭ", "ḍ", "ẓ", "ʿ", "ʾ", "ā", "ī", "ū", "ồ", "đ", "«", "»", "“", "”",
                                   "ﷺ", "☪", "🕌", "😀", "👍🏽", "❤️", "中", "\U0010FFFD"};
    for (const char* letter : letters) {
        Label* l = Label::create(std::string("a") + letter + "a", "Gothic", 24);
        const std::vector<bool> ink = inkColumns(l);
        const int a = Fonts::instance().textWidth("Gothic", 24, "a");
        // Ink between the two a's.
        bool inside = false;
        for (size_t x = a + 1; x + a + 1 < ink.size(); ++x) inside = inside || ink[x];
        EXPECT_TRUE(inside) << letter;
    }
}

TEST_F(TextLayoutTest, EmojiAreDrawnInColourOrInOneColourWithoutTheColourFont) {
    struct Case { const char* text; bool emojiFont; bool coloured; };
    const Case cases[] = {
        {"Masjid \U0001F54C", true, true},          // by default an emoji
        {"\u2764\uFE0F Jakarta", true, true},       // by the emoji selector
        {"\U0001F44D\U0001F3FD", true, true},       // with a skin tone
        {"\u2764 Jakarta", true, false},             // a symbol in text: in the text's colour
        {"\U0001F54C \U0001F600", false, false},    // no colour font: Symbola
    };
    for (const auto& c : cases) {
        Fonts::instance().setEmojiFont(c.emojiFont ? "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf" : "");
        Label* l = Label::create(c.text, "Gothic", 24);
        l->setColor({0, 0, 0});
        EXPECT_EQ(colouredPixels(l->getColourTexture()) > 20, c.coloured) << c.text;
        // Ink across the whole text, the emoji's columns included.
        const std::vector<bool> ink = inkColumns(l);
        ASSERT_FALSE(ink.empty()) << c.text;
        int lastInk = -1;
        for (size_t x = 0; x < ink.size(); ++x) if (ink[x]) lastInk = static_cast<int>(x);
        EXPECT_GT(lastInk, static_cast<int>(ink.size()) - 6) << c.text;
    }
    // The emoji keep their colours when the label is tinted.
    Fonts::instance().setEmojiFont("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    Label* l = Label::create("\U0001F600", "Gothic", 40);
    l->setColor({0, 0, 0});
    l->setPosition(32, 32);
    scene()->addChild(l);
    const Image& f = draw();
    int yellow = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) yellow += f.pixel(x, y)[0] > 180 && f.pixel(x, y)[1] > 120 && f.pixel(x, y)[2] < 100;
    EXPECT_GT(yellow, 100);
}

TEST_F(TextLayoutTest, ATransliterationKeepsItsLettersInPlace) {
    // "Al-Fātiḥah": the ḥ from the fallback font sits between "Al-Fāti" and "ah", in a
    // label, in a text field's typed text and in its placeholder.
    TextFieldTTF* typed = TextFieldTTF::create("", "Gothic", 24);
    typed->setString("Al-Fātiḥah");
    Label* const labels[] = {Label::create("Al-Fātiḥah", "Gothic", 24), typed,
                             TextFieldTTF::create("Al-Fātiḥah", "Gothic", 24)};
    const int from = Fonts::instance().textWidth("Gothic", 24, "Al-Fāti");
    const int to = Fonts::instance().textWidth("Gothic", 24, "Al-Fātiḥ");
    ASSERT_GT(to - from, 6);
    for (Label* l : labels) {
        const std::vector<bool> ink = inkColumns(l);
        ASSERT_GE(static_cast<int>(ink.size()), to) << l->typeName();
        int inked = 0;
        for (int x = from; x < to; ++x) inked += ink[x] ? 1 : 0;
        EXPECT_GT(inked, (to - from) / 2) << l->typeName();
        EXPECT_EQ(l->getContentSize().width, Fonts::instance().textWidth("Gothic", 24, "Al-Fātiḥah")) << l->typeName();
    }
}

TEST_F(TextLayoutTest, ALetterWithACombiningMarkItsFontLacksIsDrawnWhole) {
    // "h" + U+0323 (a dot below, as some sources write ḥ): the pair comes from a font that
    // has the mark, so there is ink below the baseline.
    const TextLayout text = layout();
    auto inkBelowBaseline = [&](const char* s) {
        const std::vector<TextLine> lines = text.layout(s, 0);
        int above = 0;
        Image colour;
        const Image img = text.render(lines.at(0), &above, &colour);
        int ink = 0;
        for (int y = above + text.ascent() + 1; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) ink += img.pixel(x, y)[3] > 128 ? 1 : 0;
        return ink;
    };
    EXPECT_EQ(inkBelowBaseline("h"), 0);
    for (const char* s : {"h\u0323", "s\u0323", "Fa\u0304ti\u0307h\u0323ah"}) EXPECT_GT(inkBelowBaseline(s), 2) << s;
}

TEST_F(TextLayoutTest, StackedAccentsOfATallerFallbackFontAreNotCut) {
    // "ồ" comes from a font that reaches higher than the label's font: its grave above
    // the circumflex stands higher than the top of "ô" (drawn in the label's font).
    auto topInk = [&](const char* text) {
        Label* l = Label::create(text, "Gothic", 24);
        l->setAnchorPoint({0, 0});
        l->setPosition(4, 4);
        scene()->addChild(l);
        const Image& f = draw();
        int top = f.height();
        for (int y = 0; y < f.height() && top == f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                if (f.pixel(x, y)[0] > 100) { top = y; break; }
        l->removeFromParent();
        return top;
    };
    EXPECT_LT(topInk("\u1ED3"), topInk("\u00F4") - 2);
}

TEST_F(TextLayoutTest, ParagraphDirectionComesFromTheFirstStrongLetter) {
    struct Case { const char* text; bool rightToLeft; };
    const Case cases[] = {
        {"Istiqlal (مسجد) 1978", false}, {"مسجد Istiqlal", true}, {"1978 مسجد", true},
        {"\u200FJl. Merdeka", true},      {"\u2067مسجد\u2069 Jl.", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(paragraphIsRightToLeft(c.text), c.rightToLeft) << c.text;
}
