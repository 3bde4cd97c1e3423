// The menu's search: surah numbers and names in any spelling, references, words of the
// translation and the transliteration, no hit; the hits in the menu and the Enter key.
#include "quran/QuranSearch.h"
#include "quran_reader/reader_fixture.h"

namespace reader_test {
namespace {

TEST(QuranSearchFold, TakesCaseAccentsAndApostrophesOff) {
    EXPECT_EQ(QuranSearch::fold("Yā Sīn"), "ya sin");
    EXPECT_EQ(QuranSearch::fold("Al-Fātiḥah"), "al fatihah");
    EXPECT_EQ(QuranSearch::fold("Ḍuḥā 'Imrān ʿAlaq"), "duha imran alaq");
    EXPECT_EQ(QuranSearch::compact("Āli 'Imrān"), "aliimran");
    std::vector<std::size_t> offsets;
    const std::string text = "Rabbil-ʿālamīn";
    const std::string folded = QuranSearch::fold(text, &offsets);
    EXPECT_EQ(folded, "rabbil alamin");
    ASSERT_EQ(offsets.size(), folded.size() + 1);
    EXPECT_EQ(text.substr(offsets[7], offsets[13] - offsets[7]), "ālamīn") << "the dropped apostrophe is not marked";
}

TEST_F(ReaderTest, SearchFindsSurahsReferencesAndWords) {
    qv()->transliterationStyle = kKemenagTransliteration;  // "rabbil-'alamin" is the Ministry's spelling
    QuranSearch* search = QuranSearch::getInstance();
    search->ensureLoaded();
    struct Case { const char* query; QuranSearchHit::Kind kind; int surah, ayah; };
    const Case cases[] = {
        {"36", QuranSearchHit::kSurah, 36, 0},       {"yasin", QuranSearchHit::kSurah, 36, 0},
        {"Yā Sīn", QuranSearchHit::kSurah, 36, 0},   {"al-fatihah", QuranSearchHit::kSurah, 1, 0},
        {"BAQARAH", QuranSearchHit::kSurah, 2, 0},   {"2:255", QuranSearchHit::kAyah, 2, 255},
        {" 112 : 1 ", QuranSearchHit::kAyah, 112, 1}, {"Kursi", QuranSearchHit::kText, 2, 255},
        {"rabbil-'alamin", QuranSearchHit::kText, 1, 2},
    };
    for (const Case& c : cases) {
        std::vector<QuranSearchHit> hits = search->search(c.query);
        ASSERT_FALSE(hits.empty()) << c.query;
        EXPECT_EQ(hits.front().kind, c.kind) << c.query;
        EXPECT_EQ(hits.front().surah, c.surah) << c.query;
        EXPECT_EQ(hits.front().ayah, c.ayah) << c.query;
    }
    for (const char* none : {"zzqqxx", "0", "115", "2:287", "1:0", ""})
        EXPECT_TRUE(search->search(none).empty()) << none;
}

TEST_F(ReaderTest, WordHitsMarkEveryMatchingWordInTheText) {
    QuranSearch* search = QuranSearch::getInstance();
    search->ensureLoaded();
    std::vector<QuranSearchHit> hits = search->search("MERCY");
    ASSERT_GT(hits.size(), 50u);
    EXPECT_EQ(search->totalTextHits, hits.size());
    for (const QuranSearchHit& h : hits) {
        ASSERT_FALSE(h.spans.empty()) << h.surah << ":" << h.ayah;
        for (auto [a, b] : h.spans) EXPECT_EQ(QuranSearch::fold(h.text.substr(a, b - a)), "mercy") << h.text;
    }
    // Two words must both occur; the snippet starts near the first match.
    hits = search->search("mercy forgiving");
    ASSERT_FALSE(hits.empty());
    for (const QuranSearchHit& h : hits) EXPECT_GE(h.spans.size(), 2u);
    auto pieces = SearchHitItem::snippet(hits.front(), 20);
    ASSERT_FALSE(pieces.empty());
    int matched = 0;
    for (auto& p : pieces) matched += p.matched;
    EXPECT_GE(matched, 2);
}

TEST_F(ReaderTest, SearchFieldListsHitsAndEnterOpensAReference) {
    ReadQuranScene* r = start();
    r->searchField->setText("mercy");
    r->searchChanged(false);
    settle();
    ASSERT_TRUE(r->menuDelegate->searching);
    // A hit tapped opens its ayah, selected.
    tapAt({300, 856 - SearchHitItem::kRowHeight * 1.5f});
    auto* tapped = dynamic_cast<SearchHitItem*>(r->selectedItem);
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(tapped->hit.kind, QuranSearchHit::kText);
    const QuranSearchHit hit = tapped->hit;
    waitForList();
    EXPECT_EQ(r->ayahs.front()->surah, hit.surah);
    ASSERT_NE(r->selectedAyah, nullptr);
    EXPECT_EQ(r->selectedAyah->ayah, hit.ayah);
    back();
    settle();
    // No hit: the empty list says so.
    r->searchField->setText("zzqqxx");
    r->searchChanged(false);
    frames(2);
    EXPECT_EQ(r->menuDelegate->numberOfItems(r->menuList), 0u);
    EXPECT_TRUE(r->menuList->emptyLabel->isVisible());
    EXPECT_EQ(r->menuList->emptyLabel->getString(), "Nothing found");
    // Enter on a reference opens it.
    r->searchField->setText("2:255");
    r->searchChanged(true);
    waitForList();
    EXPECT_EQ(r->ayahs.front()->surah, 2);
    EXPECT_EQ(topRow()->ayah->ayah, 255);
    // An empty field brings the surahs back.
    back();
    settle();
    r->searchField->setText("");
    r->searchChanged(false);
    EXPECT_FALSE(r->menuDelegate->searching);
    EXPECT_EQ(r->menuDelegate->numberOfItems(r->menuList), 115u);
}

}  // namespace
}  // namespace reader_test
