// Navigation by mushaf page and juz: the search's page and juz hits in both languages,
// Enter and a tap opening them, the page markers of the reading rows and the page the
// surah strip shows as the list scrolls.
#include "quran/MushafNavigation.h"
#include "quran/QuranSearch.h"
#include "quran_reader/reader_fixture.h"

namespace reader_test {
namespace {

TEST_F(ReaderTest, SearchTakesPagesAndJuz) {
    QuranSearch* search = QuranSearch::getInstance();
    search->ensureLoaded();
    const struct { const char* query; QuranSearchHit::Kind kind; int place, surah, ayah; } cases[] = {
        {"page 50", QuranSearchHit::kPage, 50, 3, 1},   {"halaman 50", QuranSearchHit::kPage, 50, 3, 1},
        {"hal. 3", QuranSearchHit::kPage, 3, 2, 6},     {"page 604", QuranSearchHit::kPage, 604, 112, 1},
        {"juz 30", QuranSearchHit::kJuz, 30, 78, 1},    {"Juz 2", QuranSearchHit::kJuz, 2, 2, 142},
    };
    for (auto c : cases) {
        std::vector<QuranSearchHit> hits = search->search(c.query);
        ASSERT_EQ(hits.size(), 1u) << c.query;
        EXPECT_EQ(hits[0].kind, c.kind) << c.query;
        EXPECT_EQ(hits[0].place, c.place) << c.query;
        EXPECT_EQ(hits[0].surah, c.surah) << c.query;
        EXPECT_EQ(hits[0].ayah, c.ayah) << c.query;
        EXPECT_FALSE(hits[0].text.empty()) << "the first ayah's translation: " << c.query;
        EXPECT_FALSE(hits[0].selectsAyah());
    }
    for (const char* none : {"page 605", "halaman 0", "juz 31"}) EXPECT_TRUE(search->search(none).empty()) << none;
}

TEST_F(ReaderTest, PageAndJuzHitsOpenTheReaderThereInBothLanguages) {
    for (int language : {0, 1}) {  // Indonesian, English
        store().setInteger("language", language);
        GlobalVariables::getInstance()->loadSetting();
        qv()->loadAllSetting();
        ReadQuranScene* r = start();
        const std::string pageWord = language == 0 ? "halaman" : "page";
        r->searchField->setText(pageWord + " 50");
        r->searchChanged(false);
        settle();
        ASSERT_EQ(r->menuDelegate->numberOfItems(r->menuList), 1u);
        tapAt({300, 856 - SearchHitItem::kRowHeight * 0.5f});
        auto* tapped = dynamic_cast<SearchHitItem*>(r->selectedItem);
        ASSERT_NE(tapped, nullptr);
        EXPECT_EQ(tapped->titleLabel->getString().rfind(language == 0 ? "Halaman 50 · " : "Page 50 · ", 0), 0u)
            << tapped->titleLabel->getString();
        waitForList();
        EXPECT_EQ(r->ayahs.front()->surah, 3);
        EXPECT_EQ(topRow()->ayah->ayah, 1);
        EXPECT_EQ(r->selectedAyah, nullptr) << "a page is opened, no ayah chosen";
        EXPECT_NE(textOf("Label_Surah_Place").find(language == 0 ? "Halaman 50" : "Page 50"), std::string::npos)
            << textOf("Label_Surah_Place");
        back();
        settle();
        // Enter on a juz opens it at once.
        r->searchField->setText("juz 30");
        r->searchChanged(true);
        waitForList();
        EXPECT_EQ(r->ayahs.front()->surah, 78);
        EXPECT_EQ(topRow()->ayah->ayah, 1);
        back();
        settle();
    }
}

TEST_F(ReaderTest, RowsMarkPagesAndTheStripFollowsThePage) {
    ReadQuranScene* r = start();
    open(2);
    EXPECT_NE(textOf("Label_Surah_Place").find("Page 2"), std::string::npos) << textOf("Label_Surah_Place");
    // Each row that begins a page carries its number; the others none.
    int marked = 0;
    for (AyatAndTranslationView* row : rows()) {
        EXPECT_EQ(row->pageLabel->isVisible(), row->ayah->isPageStart) << row->ayah->ayah;
        if (!row->ayah->isPageStart) continue;
        ++marked;
        EXPECT_EQ(row->pageLabel->getString(), "p. " + std::to_string(mushaf::pageOf({2, row->ayah->ayah})));
    }
    EXPECT_GE(marked, 1);
    // Scrolled to 2:142 (page 22, juz 2): the strip shows page 22.
    r->readingList->jumpToIndex(141);
    frames(2);
    EXPECT_EQ(topRow()->ayah->ayah, 142);
    EXPECT_NE(textOf("Label_Surah_Place").find("Page 22"), std::string::npos) << textOf("Label_Surah_Place");
    EXPECT_TRUE(topRow()->juzMarker->isVisible());
    EXPECT_TRUE(topRow()->pageLabel->isVisible());
}

}  // namespace
}  // namespace reader_test
