// The text model: UTF-8, the canonical rewriting of the source and the Indonesian signs.
#include <gtest/gtest.h>

#include "arabic_text.h"

using namespace quran;

TEST(ArabicText, Utf8RoundTripsAndReplacesBrokenBytes) {
    std::string text = "بِسۡمِ ā";
    EXPECT_EQ(toUtf8(fromUtf8(text)), text);
    EXPECT_EQ(fromUtf8("a\xC3"), std::u32string(U"a\uFFFD"));
    EXPECT_EQ(fromUtf8("\xFF" "b"), std::u32string(U"\uFFFDb"));
}

TEST(ArabicText, MarksJoinTheLetterBeforeThem) {
    Ayah a = parseAyah(U"بِسۡمِ  ٱللَّهِ");
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(a[0].size(), 3u);
    EXPECT_EQ(a[0][1].c, cp::Seen);
    ASSERT_EQ(a[0][1].marks.size(), 1u);
    EXPECT_EQ(a[0][1].marks[0].c, cp::Jazm);
    EXPECT_EQ(ayahText(a), U"بِسۡمِ ٱللَّهِ");
}

struct Rewrite {
    const char* source;
    const char* canonical;
};

TEST(ArabicText, CanonicalTextUsesTheFontsCodePoints) {
    const Rewrite cases[] = {
        {"نَفۡسٗا", "نَفۡسࣰا"},                // open fathatan
        {"بَرَ\u0627\u0653ءَةٞ", "بَرَ\u0627\u0653ءَةࣱ"},             // open dammatan
        {"بِحِجَارَةٖ", "بِحِجَارَةࣲ"},         // open kasratan
        {"قَالُوا۟", "قَالُوا۟"},               // already the rounded zero
        {"أُوْلَـٰٓئِكَ", "أُو۟لَـٰٓئِكَ"},     // the source's U+0652 is the rounded zero
        {"يَسۡجُدُونَۤ۩", "يَسۡجُدُونَۤ"},      // the prostration sign is the view's
        {"يَسۡجُدُونَ ۩", "يَسۡجُدُونَ"},
        {"\u0622", "\u0627\u0653"},  // alef with madda as alef and its sign
        {"فَٱدَّـٰرَ\u2009ٰٔتُمۡ", "فَٱدَّـٰرَـٰٔتُمۡ"},  // thin space carrying marks -> tatweel
    };
    for (auto& c : cases) EXPECT_EQ(toUtf8(canonicalText(fromUtf8(c.source))), c.canonical) << c.source;
}

TEST(ArabicText, IndonesianSigns) {
    const Rewrite cases[] = {
        {"مِنۡ هَادٍ", "مِنْ هَادٍ"},          // round sukun
        {"هُدࣰى مِّن", "هُدًى مِّن"},          // tanween written parallel
        {"إِنَّهُۥ", "إِنَّهٗ"},                // -hū: inverted damma, no small waw
        {"بِهِۦٓ", "بِهٖٓ"},                    // -hī: upright kasra, the madda moves to the heh
        {"دَاوُۥدَ", "دَاوُۥدَ"},               // a small waw not after the pronoun's heh stays
    };
    for (auto& c : cases)
        EXPECT_EQ(toUtf8(ayahText(indonesianSigns(parseAyah(fromUtf8(c.source))))), c.canonical) << c.source;
}

TEST(ArabicText, IndonesianSignsKeepColours) {
    Ayah a = parseAyah(fromUtf8("لَهُۥٓ"));
    a[0][2].colour = 5;           // the small waw
    a[0][2].marks[0].colour = 5;  // its madda
    Ayah b = indonesianSigns(a);
    ASSERT_EQ(b[0].size(), 2u);
    ASSERT_EQ(b[0][1].marks.size(), 2u);
    EXPECT_EQ(b[0][1].marks[0].c, cp::InvertedDamma);
    EXPECT_EQ(b[0][1].marks[0].colour, 5);
    EXPECT_EQ(b[0][1].marks[1].c, cp::Maddah);
    EXPECT_EQ(b[0][1].marks[1].colour, 5);
}

TEST(ArabicText, DecomposeSplitsHamzaAndMaddaLetters) {
    EXPECT_EQ(decompose(U"\u0623\u0622\u0625\u0624\u0626"),
              std::u32string(U"\u0627\u0654\u0627\u0653\u0627\u0655\u0648\u0654\u064A\u0654"));
}
