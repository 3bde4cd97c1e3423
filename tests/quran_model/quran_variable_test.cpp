// QuranVariable: the fixed catalogues, the juz, sajdah and page look-ups, and the
// persisted settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <optional>

#include "core/GlobalVariables.h"
#include "core/i18n.h"
#include "engine/services/config.h"
#include "quran/MushafPages.h"
#include "quran/QuranGenerator.h"
#include "quran_env.h"

namespace {

using QuranVariableTest = QuranEnv;

TEST_F(QuranVariableTest, SurahCatalogueHoldsTheHafsCounts) {
    ASSERT_EQ(qv->surahs.count(), 114u);
    int total = 0;
    for (std::size_t i = 0; i < qv->surahs.count(); ++i) {
        const SurahEntity* s = qv->surahs.at(i);
        EXPECT_EQ(s->number, static_cast<int>(i) + 1);
        EXPECT_FALSE(s->name.empty());
        total += s->ayahCount;
    }
    EXPECT_EQ(total, 6236);
    EXPECT_EQ(qv->getSurah(1)->name, "Al-Fātiḥah");
    EXPECT_EQ(qv->getSurah(2)->ayahCount, 286);
    EXPECT_EQ(qv->getSurah(36)->name, "Yāsin");
    EXPECT_EQ(qv->getSurah(114)->name, "An-Nās");
    EXPECT_EQ(qv->getSurah(114)->ayahCount, 6);
    EXPECT_EQ(qv->getSurah(0), nullptr);
    EXPECT_EQ(qv->getSurah(115), nullptr);
}

TEST_F(QuranVariableTest, SurahJuzListsFollowTheJuzTable) {
    struct Case {
        int surah;
        std::vector<int> juz, from;
    };
    const Case cases[] = {
        {1, {1}, {1}},           {2, {1, 2, 3}, {1, 142, 253}}, {3, {3, 4}, {1, 92}},
        {15, {13, 14}, {1, 2}},  {17, {15}, {1}},               {9, {10, 11}, {1, 94}},
        {78, {30}, {1}},         {114, {30}, {1}},
    };
    for (const auto& c : cases) {
        const SurahEntity* s = qv->getSurah(c.surah);
        EXPECT_EQ(s->juzNumbers, c.juz) << "surah " << c.surah;
        EXPECT_EQ(s->juzStartAyahs, c.from) << "surah " << c.surah;
    }
    for (int s = 78; s <= 114; ++s) EXPECT_EQ(qv->getSurah(s)->juzNumbers, std::vector<int>{30}) << s;
}

TEST_F(QuranVariableTest, JuzOfAnAyah) {
    struct Case {
        int surah, ayah, juz;
    };
    const Case cases[] = {
        {1, 1, 1},   {2, 141, 1}, {2, 142, 2}, {2, 252, 2},   {2, 253, 3},  {3, 91, 3},    {3, 92, 4},
        {15, 1, 13}, {15, 2, 14}, {36, 21, 22}, {36, 22, 23}, {114, 6, 30},
        // Outside the Quran: no juz.
        {0, 1, -1},  {115, 1, -1}, {-3, 1, -1}, {2, 0, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(qv->getJuzzNumber2(c.surah, c.ayah), c.juz) << c.surah << ":" << c.ayah;
}

TEST_F(QuranVariableTest, FirstAyahOfAJuz) {
    struct Case {
        int surah, ayah;
        bool first;
    };
    const Case cases[] = {
        {1, 1, true},   {2, 1, false},  {3, 1, false}, {3, 92, true}, {3, 93, false}, {15, 1, false},
        {15, 2, true},  {17, 1, true},  {78, 1, true}, {79, 1, false}, {2, 142, true}, {0, 1, false},
        {115, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(qv->isFirstAyyahInJuzz(c.surah, c.ayah), c.first) << c.surah << ":" << c.ayah;
}

TEST_F(QuranVariableTest, EveryJuzBeginsExactlyOnceAcrossTheQuran) {
    std::vector<std::pair<int, int>> starts;
    int previousJuz = 0;
    for (int s = 1; s <= 114; ++s) {
        for (int a = 1; a <= qv->getSurah(s)->ayahCount; ++a) {
            int juz = qv->getJuzzNumber2(s, a);
            ASSERT_GE(juz, previousJuz) << s << ":" << a;
            EXPECT_EQ(qv->isFirstAyyahInJuzz(s, a), juz != previousJuz) << s << ":" << a;
            if (juz != previousJuz) starts.emplace_back(s, a);
            previousJuz = juz;
        }
    }
    ASSERT_EQ(starts.size(), 30u);
    EXPECT_EQ(starts[13], std::make_pair(15, 2));
    EXPECT_EQ(starts[29], std::make_pair(78, 1));
}

TEST_F(QuranVariableTest, PlacesOfProstration) {
    struct Case {
        int surah, ayah;
        bool sajdah;
    };
    const Case cases[] = {{22, 18, true}, {22, 77, true}, {38, 24, true}, {7, 206, true}, {96, 19, true},
                          {2, 1, false},  {22, 19, false}, {96, 18, false}};
    for (const auto& c : cases) EXPECT_EQ(qv->isAyatSajdah(c.surah, c.ayah), c.sajdah) << c.surah << ":" << c.ayah;

    int count = 0;
    for (int s = 1; s <= 114; ++s)
        for (int a = 1; a <= qv->getSurah(s)->ayahCount; ++a) count += qv->isAyatSajdah(s, a);
    EXPECT_EQ(count, 15);
}

TEST_F(QuranVariableTest, PageTableHoldsTheMadinahPageStarts) {
    ASSERT_EQ(qv->pages.count(), 604u);
    for (std::size_t i = 0; i < qv->pages.count(); ++i) {
        const PageEntity* p = qv->pages.at(i);
        EXPECT_EQ(p->pageNumber, static_cast<int>(i) + 1);
        ASSERT_NE(qv->getSurah(p->firstAyah.surah), nullptr) << "page " << p->pageNumber;
        EXPECT_GE(p->firstAyah.ayah, 1);
        EXPECT_LE(p->firstAyah.ayah, qv->getSurah(p->firstAyah.surah)->ayahCount);
        if (i > 0) {
            EXPECT_LT(qv->pages.at(i - 1)->firstAyah, p->firstAyah) << "page " << p->pageNumber;
        }
    }
    struct Row {
        int page;
        AyahRef first;
    };
    // Page 600 of the printed mushaf opens with 100:10 ("wa ḥuṣṣila mā fiṣ-ṣudūr"), as the
    // published page data gives it.
    const Row rows[] = {{1, {1, 1}},    {2, {2, 1}},    {3, {2, 6}},     {4, {2, 17}},  {5, {2, 25}},
                        {22, {2, 142}}, {49, {2, 283}}, {50, {3, 1}},    {582, {78, 1}}, {600, {100, 10}},
                        {601, {103, 1}}, {602, {106, 1}}, {603, {109, 1}}, {604, {112, 1}}};
    for (const auto& r : rows) EXPECT_EQ(qv->pages.at(r.page - 1)->firstAyah, r.first) << "page " << r.page;
}

TEST_F(QuranVariableTest, SurahPageIndex) {
    QuranGenerator* g = QuranGenerator::getInstance();
    struct Case {
        int surah, ayah, index;
    };
    const Case cases[] = {{1, 1, 0},   {1, 7, 0},     {2, 1, 1},     {2, 5, 1},     {2, 6, 2},    {2, 282, 47},
                          {2, 283, 48}, {3, 1, 49},   {100, 9, 598}, {100, 10, 599}, {112, 1, 603}, {114, 6, 603},
                          // Past the last ayah and before the first.
                          {115, 1, 603}, {0, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(g->getSurahPageIndex(c.surah, c.ayah), c.index) << c.surah << ":" << c.ayah;
    for (int i = 0; i < kMushafPageCount; ++i)
        EXPECT_EQ(g->getSurahPageIndex(kMushafPageStarts[i].surah, kMushafPageStarts[i].ayah), i);
}

TEST_F(QuranVariableTest, TranslationCatalogue) {
    ASSERT_EQ(qv->translations.count(), 100u);
    // Language of each id range.
    struct Range {
        int from, to;
        const char* language;
    };
    const Range ranges[] = {
        {1, 3, "Albanian"},   {4, 5, "Arabic"},     {6, 7, "Azerbaijani"}, {8, 8, "Bengali"},   {9, 10, "Bosnian"},
        {11, 11, "Bulgarian"}, {12, 13, "Chinese"}, {14, 15, "Czech"},     {16, 16, "Divehi"},   {17, 17, "Dutch"},
        {18, 31, "English"},  {32, 32, "French"},   {33, 36, "German"},    {37, 37, "Hausa"},    {38, 39, "Hindi"},
        {40, 40, "Indonesian"}, {42, 42, "Italian"}, {43, 43, "Japanese"}, {44, 44, "Korean"},  {45, 45, "Kurdish"},
        {46, 46, "Malay"},    {47, 48, "Malayalam"}, {49, 49, "Norwegian"}, {50, 60, "Persian"}, {61, 61, "Polish"},
        {62, 62, "Portuguese"}, {63, 63, "Romanian"}, {64, 71, "Russian"}, {72, 72, "Sindhi"},  {73, 73, "Somali"},
        {74, 75, "Spanish"},  {76, 76, "Swahili"},  {77, 77, "Swedish"},   {78, 78, "Tajik"},    {79, 79, "Tamil"},
        {80, 80, "Tatar"},    {81, 81, "Thai"},     {82, 91, "Turkish"},   {92, 99, "Urdu"},     {100, 100, "Uyghur"},
        {101, 101, "Uzbek"},
    };
    std::size_t row = 0;
    for (const auto& r : ranges) {
        for (int id = r.from; id <= r.to; ++id, ++row) {
            const TranslationEntity* t = qv->translations.at(row);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->id, id);
            EXPECT_FALSE(t->available);
            EXPECT_EQ(qv->getTranslation(id), t);
            const std::string language = r.language;
            if (id == 40 || id == 43 || id == 44) {
                EXPECT_EQ(t->label, language);
            } else {
                ASSERT_GT(t->label.size(), language.size() + 3) << t->label;
                EXPECT_EQ(t->label.substr(0, language.size() + 3), language + " - ") << t->label;
            }
        }
    }
    EXPECT_EQ(row, 100u);
    EXPECT_EQ(qv->getTranslation(41), nullptr);
    EXPECT_EQ(qv->getTranslation(0), nullptr);
    EXPECT_EQ(qv->getTranslation(102), nullptr);
    EXPECT_EQ(qv->getTranslation(27)->label, "English - Saheeh International");
}

TEST_F(QuranVariableTest, ReciterFolderIsTheNameJoinedByUnderscores) {
    ASSERT_EQ(qv->reciters.count(), 1u);
    const ReciterEntity* r = qv->reciters.at(0);
    std::string joined = r->name;
    for (char& c : joined)
        if (c == ' ') c = '_';
    EXPECT_EQ(r->folder, joined + "_64kbps");
}

TEST_F(QuranVariableTest, FixedTablesAndFonts) {
    EXPECT_EQ(qv->waqafCodes, (std::vector<int>{58, 71, 72, 74, 75, 76, 77, 78, 79, 80, 102, 103, 106, 107, 121, 123,
                                                124, 125, 215, 126, 127}));
    EXPECT_EQ(qv->sajdahTable.size(), 15u);
    EXPECT_EQ(qv->readerFontPath, "fonts/arial.ttf");
    EXPECT_EQ(qv->labelFontPath, "fonts/arial.ttf");
    EXPECT_EQ(qv->juzFontPath, "fonts/GOTHIC.ttf");
    EXPECT_EQ(qv->transliterationFontPath, "fonts/arial.fnt");
    EXPECT_EQ(qv->transliterationAltFontPath, "fonts/arialTrans.fnt");
    EXPECT_EQ(qv->selectedSurahIndex, -1);
}

TEST_F(QuranVariableTest, ShareNameIsASetting) {
    EXPECT_EQ(QuranVariable().shareName, "Velmira");
    ve::Config::instance().set("share.name", "Velmira Quran");
    EXPECT_EQ(QuranVariable().shareName, "Velmira Quran");
    ve::Config::instance().clear("share.name");
}

// The settings fields a fresh start reads from the store.
struct Settings {
    bool showTransliteration, showTranslation;
    int repeatMode;
    float arabicZoom, latinZoom;
    int reciterIndex, translationId, mushafStyle, transliterationStyle, currentSurah, currentAyah, totalReadCount;
};

void expectSettings(const QuranVariable& q, const Settings& e) {
    EXPECT_EQ(q.showTransliteration, e.showTransliteration);
    EXPECT_EQ(q.showTranslation, e.showTranslation);
    EXPECT_EQ(q.repeatMode, e.repeatMode);
    EXPECT_FLOAT_EQ(q.arabicZoom, e.arabicZoom);
    EXPECT_FLOAT_EQ(q.latinZoom, e.latinZoom);
    EXPECT_EQ(q.reciterIndex, e.reciterIndex);
    EXPECT_EQ(q.translationId, e.translationId);
    EXPECT_EQ(q.mushafStyle, e.mushafStyle);
    EXPECT_EQ(q.transliterationStyle, e.transliterationStyle);
    EXPECT_EQ(q.currentSurah, e.currentSurah);
    EXPECT_EQ(q.currentAyah, e.currentAyah);
    EXPECT_EQ(q.totalReadCount, e.totalReadCount);
}

TEST_F(QuranVariableTest, SettingsDefaultWhenNothingIsStored) {
    QuranVariable fresh;
    // The tests run in an English locale: translation 27, the international transliteration.
    expectSettings(fresh, {true, true, 2, 0.7f, 0.7f, 0, 27, 1, 0, 1, 1, 0});
}

// Until the reader chooses them, the translation and the transliteration style are the
// interface language's, also after a switch of the language; the surah names follow it.
TEST_F(QuranVariableTest, TranslationStyleAndNamesFollowTheLanguageUntilChosen) {
    GlobalVariables* globals = GlobalVariables::getInstance();
    const int language = globals->language;
    const struct { int language, translation, style, scheme; } cases[] = {
        {0, 40, kKemenagTransliteration, 0}, {1, 27, kInternationalTransliteration, 1},
        {2, 27, kKemenagTransliteration, 0}, {0, 40, kKemenagTransliteration, 0}};
    EXPECT_EQ(qv->getSurah(108)->names[0], "Al-Kauṡar");
    for (auto c : cases) {
        globals->language = c.language;
        qv->followLanguage();
        EXPECT_EQ(qv->translationId, c.translation) << c.language;
        EXPECT_EQ(qv->transliterationStyle, c.style) << c.language;
        EXPECT_EQ(qv->getSurah(108)->name, qv->getSurah(108)->names[c.scheme]) << c.language;
        qv->saveAllSetting();  // a zoom or a switch stores every setting: still no choice
        qv->loadAllSetting();
        EXPECT_EQ(qv->translationId, c.translation) << c.language;
    }
    // Chosen: they stay through a switch and a restart.
    qv->translationId = 32;
    qv->translationChosen = true;
    qv->transliterationStyle = kTanzilTransliteration;
    qv->transliterationChosen = true;
    qv->saveAllSetting();
    globals->language = 1;
    qv->loadAllSetting();
    EXPECT_EQ(qv->translationId, 32);
    EXPECT_EQ(qv->transliterationStyle, kTanzilTransliteration);
    EXPECT_EQ(qv->getSurah(106)->name, qv->getSurah(106)->names[1]);
    globals->language = language;
    globals->refreshLanguage();
}

// Stores written before the choice was marked: a translation other than the built-in two
// was chosen, the built-in ones and the style follow the language.
TEST_F(QuranVariableTest, OlderStoresKeepOnlyRealChoices) {
    auto& store = ve::UserDefault::instance();
    store.setInteger("translation", 62);
    store.setInteger("TRANS_TYPE", kKemenagTransliteration);
    qv->loadAllSetting();
    EXPECT_EQ(qv->translationId, 62);
    EXPECT_TRUE(qv->translationChosen);
    EXPECT_EQ(qv->transliterationStyle, kInternationalTransliteration) << "the tests run in English";
    store.setInteger("translation", 40);
    qv->loadAllSetting();
    EXPECT_EQ(qv->translationId, 27);
}

TEST_F(QuranVariableTest, SavedSettingsAreReadBackUnderTheirKeys) {
    qv->showTransliteration = false;
    qv->showTranslation = false;
    qv->repeatMode = 0;
    qv->arabicZoom = 1.25f;
    qv->latinZoom = 0.5f;
    qv->reciterIndex = 0;
    qv->translationId = 33;
    qv->translationChosen = true;
    qv->mushafStyle = 0;
    qv->transliterationStyle = 0;
    qv->saveAllSetting();
    qv->saveLastRead(36, 12);
    qv->saveTotalRead(7);

    ve::UserDefault::resetInstance();  // as after a restart: only flushed values remain
    auto& s = ve::UserDefault::instance();
    EXPECT_FALSE(s.getBool("showtransliteration", true));
    EXPECT_FALSE(s.getBool("showtranslation", true));
    EXPECT_EQ(s.getInteger("repeatmode", -1), 0);
    EXPECT_FLOAT_EQ(s.getFloat("arabiczoom"), 1.25f);
    EXPECT_FLOAT_EQ(s.getFloat("latinzoom"), 0.5f);
    EXPECT_EQ(s.getInteger("reciter", -1), 0);
    EXPECT_EQ(s.getInteger("translation"), 33);
    EXPECT_EQ(s.getInteger("CHAPS_TYPE", -1), 0);
    EXPECT_EQ(s.getInteger("TRANS_TYPE", -1), 0);
    EXPECT_EQ(s.getInteger("lastsurah"), 36);
    EXPECT_EQ(s.getInteger("lastayyah"), 12);
    EXPECT_EQ(s.getInteger("totalread"), 7);

    QuranVariable fresh;
    expectSettings(fresh, {false, false, 0, 1.25f, 0.5f, 0, 33, 0, 0, 36, 12, 7});
}

TEST_F(QuranVariableTest, LoadingSettingsReappliesTheInterfaceLanguage) {
    GlobalVariables* globals = GlobalVariables::getInstance();
    const int before = globals->language;
    for (auto [language, code] : {std::pair{1, "en"}, std::pair{0, "ina"}}) {
        globals->language = language;
        i18n::getInstance()->setLanguage("none");
        qv->loadAllSetting();
        EXPECT_EQ(i18n::getInstance()->getLanguage(), code);
    }
    globals->language = before;
}

TEST_F(QuranVariableTest, FieldsChangedWithoutSavingAreLostAtTheNextStart) {
    qv->showTranslation = false;
    qv->currentSurah = 18;
    ve::UserDefault::resetInstance();
    QuranVariable fresh;
    EXPECT_TRUE(fresh.showTranslation);
    EXPECT_EQ(fresh.currentSurah, 1);
}

}  // namespace
