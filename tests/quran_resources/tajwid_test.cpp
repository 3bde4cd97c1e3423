// Tajwid colour classes on short phrases of the Madinah text: for each rule a phrase
// where it applies and one where it must not.
#include <gtest/gtest.h>

#include "arabic_text.h"
#include "tajwid.h"

using namespace quran;

namespace {

struct Case {
    const char* name;
    const char* phrase;
    int word, letter;  // the letter looked at
    int letterClass;
    char32_t mark;     // 0: only the letter is checked
    int markClass;
};

const Case kCases[] = {
    // 1 ghunnah: noon or meem with shadda.
    {"ghunnah on noon with shadda", "إِنَّ ٱللَّهَ", 0, 1, 1, 0x0651, 1},
    {"ghunnah on meem with shadda", "مِمَّا", 0, 1, 1, 0, 0},
    {"no ghunnah on noon with a vowel", "نَعۡبُدُ", 0, 0, 0, 0, 0},
    // 2 ikhfa': bare noon or open tanween before the fifteen letters, bare meem before beh.
    {"ikhfa of noon before qaf", "مِن قَبۡلِكَ", 0, 1, 2, 0, 0},
    {"ikhfa of noon inside a word", "يُنفِقُونَ", 0, 1, 2, 0, 0},
    {"ikhfa of open tanween", "رِيحࣰا صَرۡصَرࣰا", 0, 2, 0, 0x08F0, 2},
    {"ikhfa of meem before beh", "تَرۡمِيهِم بِحِجَارَةࣲ", 0, 5, 2, 0, 0},
    {"no ikhfa: noon with sukun before heh", "مِنۡ هَادٍ", 0, 1, 0, 0, 0},
    {"no ikhfa: parallel tanween", "عَلِيمٌ حَكِيمٌ", 0, 3, 0, 0x064C, 0},
    // 3 idgham with ghunnah: bare noon / open tanween before yeh, noon, meem, waw; meem before meem.
    {"idgham of noon before waw", "مِن وَالٍ", 0, 1, 3, 0, 0},
    {"idgham of open tanween before meem", "هُدࣰى مِّن", 0, 1, 0, 0x08F0, 3},
    {"idgham of meem before meem", "لَهُم مَّا", 0, 2, 3, 0, 0},
    {"no idgham: noon with sukun inside a word", "ٱلدُّنۡيَا", 0, 4, 0, 0, 0},
    // 4 idgham without ghunnah: before lam or reh.
    {"idgham of noon before reh", "مِّن رَّبِّهِمۡ", 0, 1, 4, 0, 0},
    {"idgham of noon before lam", "يَكُن لَّهُۥ", 0, 2, 4, 0, 0},
    {"no idgham: noon with a vowel before reh", "مِنَ رَبِّ", 0, 1, 0, 0, 0},
    // 5 madd: the madda sign and its letter.
    {"madd on alef with madda", "جَ\u0627\u0653ءَ", 0, 1, 5, 0x0653, 5},
    {"madd on a tatweel colours only the sign", "أُو۟لَـٰٓئِكَ", 0, 3, 0, 0x0653, 5},
    {"no madd on a plain long alef", "قَالَ", 0, 1, 0, 0, 0},
    // 6 iqlab: the small meem of noon or tanween before beh.
    {"iqlab of noon", "مِنۢ بَعۡدِ", 0, 1, 6, 0x06E2, 6},
    {"iqlab of tanween", "سَمِيعُۢ بَصِيرٌ", 0, 3, 0, 0x06E2, 6},
    {"no iqlab: noon with sukun", "مِنۡ بَابٍ", 0, 1, 0, 0, 0},
    // 7 qalqalah: qaf tah beh jeem dal with sukun, or ending the ayah.
    {"qalqalah of qaf with sukun", "يَقۡطَعُونَ", 0, 1, 7, 0x06E1, 7},
    {"qalqalah of dal ending the ayah", "قُلۡ هُوَ ٱللَّهُ أَحَدٌ", 3, 2, 7, 0, 0},
    {"no qalqalah on qaf with a vowel", "قَالَ لَهُمۡ", 0, 0, 0, 0, 0},
    // 8 written but not read.
    {"silent alef with the rounded zero", "قَالُوا۟ ءَامَنَّا", 0, 4, 8, 0x06DF, 8},
    {"silent lam of the article before a sun letter", "وَٱلشَّمۡسِ", 0, 2, 8, 0, 0},
    {"silent alef wasla inside the ayah", "رَبِّ ٱلۡعَٰلَمِينَ", 1, 0, 8, 0, 0},
    {"alef wasla opening the ayah is read", "ٱلۡحَمۡدُ لِلَّهِ", 0, 0, 0, 0, 0},
    {"lam of the article before a moon letter is read", "ٱلۡقَمَرِ", 0, 1, 0, 0, 0},
};

class TajwidRules : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(TajwidRules, ColoursThePhrase) {
    const Case& c = GetParam();
    Ayah ayah = parseAyah(canonicalText(fromUtf8(c.phrase)));
    colourTajwid(ayah);
    ASSERT_LT(c.word, int(ayah.size()));
    ASSERT_LT(c.letter, int(ayah[c.word].size()));
    const Letter& l = ayah[c.word][c.letter];
    EXPECT_EQ(l.colour, c.letterClass) << toUtf8(l.c);
    if (c.mark) {
        auto it = std::find_if(l.marks.begin(), l.marks.end(), [&](const Mark& m) { return m.c == c.mark; });
        ASSERT_NE(it, l.marks.end()) << "no such mark";
        EXPECT_EQ(it->colour, c.markClass);
    }
}

INSTANTIATE_TEST_SUITE_P(Phrases, TajwidRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(TajwidRules, PauseSignsAreNeverColoured) {
    Ayah ayah = parseAyah(fromUtf8("إِنَّۚ"));
    colourTajwid(ayah);
    EXPECT_EQ(ayah[0][1].colour, 1);
    for (auto& m : ayah[0][1].marks)
        if (isPauseMark(m.c)) {
            EXPECT_EQ(m.colour, 0);
        }
}
