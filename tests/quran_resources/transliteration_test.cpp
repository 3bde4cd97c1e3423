// The Indonesian-style transliteration rules on short phrases and whole ayahs.
#include <gtest/gtest.h>

#include "arabic_text.h"
#include "ina_transliteration.h"

using namespace quran;

namespace {

struct Case {
    const char* rule;
    const char* arabic;
    const char* latin;
};

const Case kCases[] = {
    {"article joins the previous word; sun letters doubled; pausal ending", "بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ", "Bismillāhir-raḥmānir-raḥīm"},
    {"moon-letter article; the name of God read long", "ٱلۡحَمۡدُ لِلَّهِ رَبِّ ٱلۡعَٰلَمِينَ", "Al-ḥamdu lillāhi rabbil-'ālamīn"},
    {"diphthong au, sun letter dal", "مَٰلِكِ يَوۡمِ ٱلدِّينِ", "Māliki yaumid-dīn"},
    {"opening hamza unwritten; wa apart before hamza; ain as apostrophe", "إِيَّاكَ نَعۡبُدُ وَإِيَّاكَ نَسۡتَعِينُ", "Iyyāka na'budu wa iyyāka nasta'īn"},
    {"alef wasla opening the ayah read i", "ٱهۡدِنَا ٱلصِّرَٰطَ ٱلۡمُسۡتَقِيمَ", "Ihdinaṣ-ṣirāṭal-mustaqīm"},
    {"ż for thal, diphthong ai, g for ghain", "ٱلَّذِينَ أَنۡعَمۡتَ عَلَيۡهِمۡ غَيۡرِ", "Allażīna an'amta 'alaihim gair"},
    {"silent letters with the rounded zero", "قَالُوٓا۟ ءَامَنَّا", "Qālū āmannā"},
    {"tanween; fatha tanween read ā in pause", "وَكَانَ ٱللَّهُ عَلِيمًا حَكِيمࣰا", "Wakānallāhu 'alīman ḥakīmā"},
    {"feminine t read h in pause", "وَيُقِيمُونَ ٱلصَّلَوٰةَ", "Wayuqīmūnaṣ-ṣalāh"},
    {"the pronoun's long vowel, short again in pause", "وَلَمۡ يَكُن لَّهُۥ", "Walam yakun lah"},
    {"disjoined letters", "الٓمٓ", "Alif lām mīm"},
    {"sy for sheen, hamza after the article unwritten", "وَٱلشَّمۡسِ وَٱلۡأَرۡضِ", "Wasy-syamsi wal-arḍ"},
    {"long vowel shortened before a joined article", "فِي ٱلۡأَرۡضِ", "Fil-arḍ"},
    {"the vocative yā written apart", "يَٰٓأَيُّهَا ٱلنَّاسُ", "Yā ayyuhan-nās"},
    {"the vocative yā on a tatweel", "يَـٰٓأَيُّهَا ٱلنَّاسُ ٱعۡبُدُوا۟ رَبَّكُمُ", "Yā ayyuhan-nāsu'budū rabbakum"},
};

}  // namespace

class IndonesianTransliteration : public ::testing::TestWithParam<Case> {};

TEST_P(IndonesianTransliteration, WritesThePhrase) {
    const Case& c = GetParam();
    EXPECT_EQ(indonesianTransliteration(parseAyah(canonicalText(fromUtf8(c.arabic)))), c.latin) << c.rule;
}

INSTANTIATE_TEST_SUITE_P(Rules, IndonesianTransliteration, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "rule" + std::to_string(info.index); });

// The English spelling of the same readings: the letters and signs where it differs.
namespace {

const Case kEnglishCases[] = {
    {"the same reading as the Indonesian line", "بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ", "Bismillāhir-raḥmānir-raḥīm"},
    {"ʿ for ain", "ٱلۡحَمۡدُ لِلَّهِ رَبِّ ٱلۡعَٰلَمِينَ", "Al-ḥamdu lillāhi rabbil-ʿālamīn"},
    {"diphthong aw", "مَٰلِكِ يَوۡمِ ٱلدِّينِ", "Māliki yawmid-dīn"},
    {"dh for thal, ay, gh for ghain", "ٱلَّذِينَ أَنۡعَمۡتَ عَلَيۡهِمۡ غَيۡرِ", "Alladhīna anʿamta ʿalayhim ghayr"},
    {"sh for sheen", "وَٱلشَّمۡسِ وَٱلۡأَرۡضِ", "Wash-shamsi wal-arḍ"},
    {"ʾ for hamza inside a word, th for theh", "لِإِيلَٰفِ قُرَيۡشٍ إِۦلَٰفِهِمۡ رِحۡلَةَ ٱلشِّتَآءِ", "Liʾīlāfi qurayshin īlāfihim riḥlatash-shitāʾ"},
    {"the disjoined ain by its name", "كٓهيعٓصٓ", "Kāf hā yā ʿayn ṣād"},
};

}  // namespace

class EnglishTransliteration : public ::testing::TestWithParam<Case> {};

TEST_P(EnglishTransliteration, WritesThePhrase) {
    const Case& c = GetParam();
    EXPECT_EQ(englishTransliteration(parseAyah(canonicalText(fromUtf8(c.arabic)))), c.latin) << c.rule;
}

INSTANTIATE_TEST_SUITE_P(Rules, EnglishTransliteration, ::testing::ValuesIn(kEnglishCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "rule" + std::to_string(info.index); });
