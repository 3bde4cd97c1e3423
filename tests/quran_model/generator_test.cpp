// Generating surahs from the fixture resources: glyph sets, line files, pages, juz,
// bookmarks, the choice of translation file and its fallback.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/log.h"
#include "quran/QuranGenerator.h"
#include "quran_env.h"

namespace {

class GeneratorTest : public QuranEnv {
protected:
    QuranGenerator* g = QuranGenerator::getInstance();

    // The fixture's line files are read in the Ministry's style unless a test says otherwise.
    void SetUp() override {
        QuranEnv::SetUp();
        qv->transliterationStyle = kKemenagTransliteration;
    }

    // A stream of n one-letter ayahs.
    static std::vector<int> oneLetterAyahs(int n) {
        std::vector<int> bytes;
        for (int i = 0; i < n; ++i) bytes.insert(bytes.end(), {1, 65, 0, 10});
        return bytes;
    }
    static std::string numberedLines(const std::string& prefix, int n) {
        std::string text;
        for (int k = 1; k <= n; ++k) text += prefix + std::to_string(k) + "\n";
        return text;
    }
    void writeDownloadedTranslation(int id, int surah, const std::string& text) {
        ASSERT_TRUE(ve::FileUtils::instance().writeFile(
            external("Qirvano/trans/" + std::to_string(id) + "/" + threeDigitNumber(surah) + ".dat"), text));
    }
    static std::vector<std::string> translationsOf(const AyatList& ayahs) {
        std::vector<std::string> t;
        for (const auto& a : ayahs) t.push_back(a->translation);
        return t;
    }
    static std::vector<std::string> transliterationsOf(const AyatList& ayahs) {
        std::vector<std::string> t;
        for (const auto& a : ayahs) t.push_back(a->transliteration);
        return t;
    }
};

TEST_F(GeneratorTest, SurahFromGlyphSetOne) {
    auto ayahs = g->generateSurah(1);
    ASSERT_EQ(ayahs.size(), 7u);
    const NewAyat& first = *ayahs[0];
    EXPECT_EQ(first.surah, 1);
    EXPECT_EQ(first.ayah, 1);
    EXPECT_EQ(first.page, 1);
    EXPECT_EQ(first.juz, 1);
    EXPECT_TRUE(first.isPageStart);
    EXPECT_TRUE(first.isFirstInJuz);
    EXPECT_FALSE(first.isSajdah) << "left to the reader";
    EXPECT_FALSE(first.isBookmarked);
    ASSERT_EQ(first.words.size(), 2u);
    EXPECT_EQ(first.words[0].letters.size(), 2u);
    ASSERT_EQ(first.words[0].letters[0].marks.size(), 1u);
    EXPECT_EQ(first.words[0].letters[0].marks[0].dy, -10);
    EXPECT_EQ(first.words[1].letters[0].colourClass, 1);
    EXPECT_EQ(first.transliteration, "tr-ina 1:1");
    EXPECT_EQ(first.translation, "english 1:1");
    for (int k = 2; k <= 7; ++k) {
        const NewAyat& a = *ayahs[static_cast<std::size_t>(k) - 1];
        EXPECT_EQ(a.ayah, k);
        EXPECT_EQ(a.page, 1);
        EXPECT_FALSE(a.isPageStart);
        EXPECT_FALSE(a.isFirstInJuz);
        EXPECT_EQ(a.words.at(1).letters.at(0).code, 110 + k);
        EXPECT_EQ(a.transliteration, "tr-ina 1:" + std::to_string(k));
        EXPECT_EQ(a.translation, "english 1:" + std::to_string(k));
    }
    EXPECT_TRUE(ayahs[2]->words[1].letters[0].containsTandaBacaTambahan());
    EXPECT_FALSE(ayahs[3]->words[1].letters[0].containsTandaBacaTambahan());
}

TEST_F(GeneratorTest, GlyphSetTransliterationStyleAndTranslationChooseTheFiles) {
    struct Case {
        int mushafStyle, transliterationStyle, translationId;
        int firstCode;
        const char *transliteration, *translation;
    };
    const Case cases[] = {
        {1, 1, 27, 65, "tr-ina 1:1", "english 1:1"},
        {0, 1, 27, 201, "tr-ina 1:1", "english 1:1"},
        {1, 0, 40, 65, "tr-intl 1:1", "indonesia 1:1"},
        {0, 2, 40, 201, "tr-en 1:1", "indonesia 1:1"},
    };
    for (const auto& c : cases) {
        qv->mushafStyle = c.mushafStyle;
        qv->transliterationStyle = c.transliterationStyle;
        qv->translationId = c.translationId;
        auto ayahs = g->generateSurah(1);
        ASSERT_EQ(ayahs.size(), 7u);
        EXPECT_EQ(ayahs[0]->words.at(0).letters.at(0).code, c.firstCode);
        EXPECT_EQ(ayahs[0]->transliteration, c.transliteration);
        EXPECT_EQ(ayahs[0]->translation, c.translation);
    }
    qv->mushafStyle = 1;
    EXPECT_EQ(g->getChapsFolder(), "chapsInaNew/");
    qv->mushafStyle = 0;
    EXPECT_EQ(g->getChapsFolder(), "chapsEnNew/");
    qv->mushafStyle = 2;
    EXPECT_EQ(g->getChapsFolder(), "");
    EXPECT_TRUE(g->generateSurah(1).empty()) << "no glyph set 2";
}

TEST_F(GeneratorTest, PagesAndJuzAcrossAlBaqarah) {
    writeResource("chapsInaNew/2.res", oneLetterAyahs(286));
    auto ayahs = g->generateSurah(2);
    ASSERT_EQ(ayahs.size(), 286u);
    struct Case {
        int ayah, page;
        bool pageStart;
    };
    const Case cases[] = {{1, 2, true},  {5, 2, false},  {6, 3, true},    {16, 3, false}, {17, 4, true},
                          {25, 5, true}, {29, 5, false}, {30, 6, true},   {142, 22, true}, {282, 48, true},
                          {283, 49, true}, {286, 49, false}};
    for (const auto& c : cases) {
        const NewAyat& a = *ayahs[static_cast<std::size_t>(c.ayah) - 1];
        EXPECT_EQ(a.page, c.page) << "2:" << c.ayah;
        EXPECT_EQ(a.isPageStart, c.pageStart) << "2:" << c.ayah;
    }
    int starts = 0;
    for (const auto& a : ayahs) starts += a->isPageStart;
    EXPECT_EQ(starts, 48) << "pages 2 to 49";

    EXPECT_EQ(ayahs[140]->juz, 1);
    EXPECT_FALSE(ayahs[140]->isFirstInJuz);
    EXPECT_EQ(ayahs[141]->juz, 2);
    EXPECT_TRUE(ayahs[141]->isFirstInJuz);
    EXPECT_EQ(ayahs[252]->juz, 3);
    EXPECT_TRUE(ayahs[252]->isFirstInJuz);
    EXPECT_TRUE(ayahs[0]->isPageStart);
    EXPECT_FALSE(ayahs[0]->isFirstInJuz) << "juz 1 began with Al-Fatihah";
    for (const auto& a : ayahs) EXPECT_EQ(a->translation, "") << "no translation file for surah 2 in the fixtures";
}

TEST_F(GeneratorTest, SurahStartingMidJuzAndTheLastPage) {
    writeResource("chapsInaNew/3.res", oneLetterAyahs(200));
    writeResource("chapsInaNew/114.res", oneLetterAyahs(6));
    auto imran = g->generateSurah(3);
    ASSERT_EQ(imran.size(), 200u);
    EXPECT_EQ(imran[0]->page, 50);
    EXPECT_TRUE(imran[0]->isPageStart);
    EXPECT_EQ(imran[0]->juz, 3);
    EXPECT_FALSE(imran[0]->isFirstInJuz);
    EXPECT_TRUE(imran[91]->isFirstInJuz);
    EXPECT_EQ(imran[91]->juz, 4);

    auto nas = g->generateSurah(114);
    ASSERT_EQ(nas.size(), 6u);
    for (const auto& a : nas) EXPECT_EQ(a->page, 604);
    EXPECT_TRUE(nas[0]->isPageStart);
    EXPECT_FALSE(nas[5]->isPageStart);
}

TEST_F(GeneratorTest, StreamWithMoreAyahsThanTheSurahStaysOnItsPages) {
    writeResource("chapsInaNew/112.res", oneLetterAyahs(9));
    auto ayahs = g->generateSurah(112);
    ASSERT_EQ(ayahs.size(), 9u);
    EXPECT_EQ(ayahs[8]->ayah, 9);
    EXPECT_EQ(ayahs[8]->page, 604);
    EXPECT_EQ(ayahs[8]->juz, 30);
}

TEST_F(GeneratorTest, BookmarkedAyahsAreMarked) {
    ve::UserDefault::instance().setString(
        "bookmark", R"({"bookmark":[{"surah": 1,"ayat": 3,"note": ""},{"surah": 2,"ayat": 1,"note": ""} ]})");
    auto ayahs = g->generateSurah(1);
    ASSERT_EQ(ayahs.size(), 7u);
    for (const auto& a : ayahs) EXPECT_EQ(a->isBookmarked, a->ayah == 3) << a->ayah;
}

TEST_F(GeneratorTest, ShortLineFilesLeaveTheMissingTextsEmpty) {
    qv->translationId = 40;
    ve::LogCapture logs;
    auto ayahs = g->generateSurah(112);
    ASSERT_EQ(ayahs.size(), 4u);
    EXPECT_EQ(transliterationsOf(ayahs), (std::vector<std::string>{"tr-ina 112:1", "tr-ina 112:2", "tr-ina 112:3", ""}));
    EXPECT_EQ(translationsOf(ayahs), (std::vector<std::string>{"indonesia 112:1", "indonesia 112:2", "", ""}));
    EXPECT_TRUE(logs.contains("inatransliteration/112.dat has 3 lines for 4 ayahs"));
    EXPECT_TRUE(logs.contains("translations/40/112.dat has 2 lines for 4 ayahs"));
}

TEST_F(GeneratorTest, StreamEndingInsideARecordGivesItsCompleteAyahs) {
    qv->translationId = 40;
    ve::LogCapture logs;
    auto ayahs = g->generateSurah(113);
    ASSERT_EQ(ayahs.size(), 5u);
    EXPECT_EQ(ayahs[4]->translation, "indonesia 113:5");
    EXPECT_TRUE(logs.contains("is damaged (0 marks with no letter, cut inside a record)"));
}

TEST_F(GeneratorTest, MissingGlyphStreamGivesNoAyahs) {
    EXPECT_TRUE(g->generateSurah(50).empty());
    EXPECT_TRUE(g->generateSurah(0).empty());
    EXPECT_TRUE(g->generateSurah(1000).empty());
}

TEST_F(GeneratorTest, LineFilesKeepCarriageReturnsAndSplitAsTheirUseSays) {
    writeResource("chapsInaNew/5.res", oneLetterAyahs(3));
    writeResource("inatransliteration/5.dat", std::string("one\r\n\nthree\n"));
    writeResource("translations/27/005.dat", std::string("a\r\n\nc\nd\n"));
    auto ayahs = g->generateSurah(5);
    ASSERT_EQ(ayahs.size(), 3u);
    // The transliteration is read keeping the empty line; the translation drops it.
    EXPECT_EQ(transliterationsOf(ayahs), (std::vector<std::string>{"one\r", "", "three"}));
    EXPECT_EQ(translationsOf(ayahs), (std::vector<std::string>{"a\r", "c", "d"}));
    // Re-reading a transliteration drops empty lines, like a translation.
    g->generateTransliteration(ayahs);
    EXPECT_EQ(transliterationsOf(ayahs), (std::vector<std::string>{"one\r", "three", ""}));
}

TEST_F(GeneratorTest, BuiltInTranslationsNeedNoFolder) {
    for (int id : {27, 40}) {
        qv->translationId = id;
        EXPECT_EQ(g->translationFileForSurah(1), "translations/" + std::to_string(id) + "/001.dat");
        EXPECT_EQ(qv->translationId, id);
    }
    EXPECT_FALSE(std::filesystem::exists(external("Qirvano"))) << "no directory is created for a built-in translation";
    EXPECT_FALSE(ve::UserDefault::instance().hasKey("translation")) << "nothing is saved";
}

TEST_F(GeneratorTest, DownloadedTranslationIsReadFromTheExternalFolder) {
    writeDownloadedTranslation(33, 1, numberedLines("deutsch 1:", 7));
    qv->translationId = 33;
    ve::LogCapture logs;
    auto ayahs = g->generateSurah(1);
    ASSERT_EQ(ayahs.size(), 7u);
    EXPECT_EQ(ayahs[6]->translation, "deutsch 1:7");
    EXPECT_EQ(qv->translationId, 33);
    EXPECT_FALSE(ve::UserDefault::instance().hasKey("translation"));
    EXPECT_TRUE(logs.contains("TRANSLASTION File exists TRUE : " + external("Qirvano/trans/33/001.dat")));
}

// The tests run in English: the fallback is the English built-in text (Indonesian readers
// get the Ministry's, QuranVariableTest).
TEST_F(GeneratorTest, MissingDownloadedTranslationFallsBackToTheBuiltInOneForGood) {
    qv->translationId = 33;
    qv->translationChosen = true;
    ve::LogCapture logs;
    auto ayahs = g->generateSurah(1);
    ASSERT_EQ(ayahs.size(), 7u);
    EXPECT_EQ(ayahs[0]->translation, "english 1:1");
    EXPECT_EQ(qv->translationId, 27);
    EXPECT_FALSE(qv->translationChosen) << "it follows the language again";
    ve::UserDefault::resetInstance();
    EXPECT_EQ(ve::UserDefault::instance().getInteger("translation"), 27) << "saved and flushed";
    EXPECT_TRUE(std::filesystem::is_directory(external("Qirvano/trans/33"))) << "the folder is made ready for a download";
    EXPECT_TRUE(logs.contains("TRANSLASTION File exists FALSE : translations/27/001.dat"));
}

TEST_F(GeneratorTest, TranslationIdOutsideTheCatalogueFallsBackToTheBuiltInOne) {
    for (int id : {41, 0, -7, 5000}) {
        qv->translationId = id;
        auto ayahs = g->generateSurah(1);
        ASSERT_EQ(ayahs.size(), 7u) << id;
        EXPECT_EQ(ayahs[0]->translation, "english 1:1") << id;
        EXPECT_EQ(qv->translationId, 27) << id;
        EXPECT_EQ(ve::UserDefault::instance().getInteger("translation"), 27) << id;
    }
    EXPECT_FALSE(std::filesystem::exists(external("Qirvano"))) << "no folder is made for an id that names nothing";
}

TEST_F(GeneratorTest, WithoutExternalStorageADownloadedTranslationFallsBack) {
    ve::setNativeHost(nullptr);  // no host: no external storage folder
    writeDownloadedTranslation(33, 1, numberedLines("deutsch 1:", 7));
    qv->translationId = 33;
    auto ayahs = g->generateSurah(1);
    ASSERT_EQ(ayahs.size(), 7u);
    EXPECT_EQ(ayahs[0]->translation, "english 1:1");
    EXPECT_EQ(qv->translationId, 27);
}

TEST_F(GeneratorTest, TranslationOfAListIsReReadSurahBySurah) {
    qv->translationId = 40;
    AyatList list = g->generateSurah(1);
    AyatList tail = g->generateSurah(112);
    for (auto& a : tail) list.push_back(std::move(a));
    ASSERT_EQ(list.size(), 11u);

    writeDownloadedTranslation(62, 1, numberedLines("português 1:", 7));
    writeDownloadedTranslation(62, 112, numberedLines("português 112:", 4));
    qv->translationId = 62;
    g->generateTranslation(list);
    EXPECT_EQ(list[0]->translation, "português 1:1");
    EXPECT_EQ(list[6]->translation, "português 1:7");
    EXPECT_EQ(list[7]->translation, "português 112:1");
    EXPECT_EQ(list[10]->translation, "português 112:4");

    // A file that holds fewer lines leaves the rest empty; one with none leaves the text.
    writeDownloadedTranslation(62, 112, "portugues 112:1\n");
    writeDownloadedTranslation(62, 1, "\n\n");
    g->generateTranslation(list);
    EXPECT_EQ(list[0]->translation, "português 1:1");
    EXPECT_EQ(list[7]->translation, "portugues 112:1");
    EXPECT_EQ(list[8]->translation, "");

    AyatList none;
    g->generateTranslation(none);
}

TEST_F(GeneratorTest, TranslationOfOneSurahAfterADownload) {
    qv->translationId = 40;
    AyatList ayahs = g->generateSurah(1);
    writeDownloadedTranslation(74, 1, numberedLines("español 1:", 7));
    qv->translationId = 74;
    g->generateTranslation(1, ayahs);
    EXPECT_EQ(translationsOf(ayahs).back(), "español 1:7");
}

TEST_F(GeneratorTest, TransliterationOfAListFollowsTheStyle) {
    qv->transliterationStyle = kKemenagTransliteration;
    AyatList ayahs = g->generateSurah(1);
    ASSERT_EQ(ayahs[0]->transliteration, "tr-ina 1:1");
    qv->transliterationStyle = kTanzilTransliteration;
    g->generateTransliteration(ayahs);
    EXPECT_EQ(ayahs[0]->transliteration, "tr-en 1:1");
    EXPECT_EQ(ayahs[6]->transliteration, "tr-en 1:7");
    qv->transliterationStyle = kInternationalTransliteration;
    g->generateTransliteration(ayahs);
    EXPECT_EQ(ayahs[6]->transliteration, "tr-intl 1:7");
    EXPECT_EQ(ayahs[0]->words.size(), 2u) << "the glyphs stay";
}

TEST(QuranNames, ThreeDigitNumbers) {
    struct Case {
        int n;
        const char* text;
    };
    const Case cases[] = {{1, "001"}, {10, "010"}, {100, "100"}, {114, "114"}, {286, "286"}, {0, "000"}};
    for (const auto& c : cases) EXPECT_EQ(threeDigitNumber(c.n), c.text) << c.n;
}

TEST(QuranNames, PauseMarkCodes) {
    QuranGenerator* g = QuranGenerator::getInstance();
    EXPECT_TRUE(g->isWaqaf(58));
    EXPECT_TRUE(g->isWaqaf(215));
    EXPECT_FALSE(g->isWaqaf(73));
    EXPECT_FALSE(g->isWaqaf(0));
}

}  // namespace
