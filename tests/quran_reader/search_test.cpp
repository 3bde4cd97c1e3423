// The menu's search: surah numbers and names in any spelling, references, words of the
// translation and the transliteration, no hit; the hits in the menu and the Enter key.
#include <algorithm>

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

TEST(QuranSearchSpelling, WritesTheCommonSpellingsAlike) {
    const struct { const char *a, *b; } same[] = {
        {"ikhlash", "al ikhlas"}, {"yasiin", "yasin"}, {"asy syams", "ash shams"}, {"kautsar", "kawthar"},
        {"adz dzariyat", "adh dhariyat"}, {"quraisy", "quraysh"}, {"al lail", "al layl"}, {"ghafir", "gafir"},
        {"muzzammil", "muzammil"}, {"raheem", "rahim"}};
    for (auto c : same) {
        std::string a = QuranSearch::spelling(c.a), b = QuranSearch::spelling(c.b);
        a.erase(std::remove(a.begin(), a.end(), ' '), a.end());
        b.erase(std::remove(b.begin(), b.end(), ' '), b.end());
        EXPECT_TRUE(a == b || a.find(b) != std::string::npos || b.find(a) != std::string::npos) << c.a << " / " << c.b;
    }
    std::vector<std::size_t> offsets;
    EXPECT_EQ(QuranSearch::spelling("asy syams", &offsets), "as sams");
    ASSERT_EQ(offsets.size(), 8u);
    EXPECT_EQ(offsets[3], 4u) << "the s of \"sy\" comes from byte 4";
    EXPECT_EQ(offsets[7], 9u);
}

// The spellings readers type, each with the surah it must find first; "Yā Sīn" lists
// its surah and only whole-word hits, none inside "kaumnya" or "Sinai".
TEST_F(ReaderTest, SurahNamesInEverydaySpellingsFindTheirSurah) {
    QuranSearch* search = QuranSearch::getInstance();
    search->ensureLoaded();
    const struct { const char* query; int surah; } cases[] = {
        {"ikhlash", 112},  {"Al-Ikhlas", 112}, {"yasiin", 36},     {"yasin", 36},      {"Yā Sīn", 36},
        {"al-kahfi", 18},  {"kahf", 18},       {"waqiah", 56},     {"al-waqi'ah", 56}, {"mulk", 67},
        {"al-mulk", 67},   {"Al-Kawthar", 108}, {"al-kautsar", 108}, {"quraisy", 106},  {"Quraysh", 106},
        {"At-Takathur", 102}, {"takatsur", 102}, {"asy-syams", 91}, {"ash-shams", 91},  {"adz-dzariyat", 51},
        {"al-fajri", 89},  {"ar-rahmaan", 55}, {"ali imran", 3},   {"an-nas", 114},    {"luqman", 31},
    };
    for (auto c : cases) {
        std::vector<QuranSearchHit> hits = search->search(c.query);
        ASSERT_FALSE(hits.empty()) << c.query;
        EXPECT_EQ(hits.front().kind, QuranSearchHit::kSurah) << c.query;
        EXPECT_EQ(hits.front().surah, c.surah) << c.query;
    }
    std::vector<QuranSearchHit> hits = search->search("Yā Sīn");
    int surahs = 0;
    for (const QuranSearchHit& h : hits) {
        surahs += h.kind == QuranSearchHit::kSurah;
        if (h.kind != QuranSearchHit::kText) continue;
        const std::string folded = QuranSearch::fold(h.text);
        EXPECT_EQ(folded.find("kaumnya"), std::string::npos) << h.text;
        EXPECT_EQ(folded.find("sinai"), std::string::npos) << h.text;
    }
    EXPECT_EQ(surahs, 1);
    EXPECT_LT(hits.size(), 10u);
    // Words match where a word starts: "rahm" finds "rahmat", never the middle of a word.
    for (const QuranSearchHit& h : search->search("ness"))
        for (auto [a, b] : h.spans) EXPECT_TRUE(a == 0 || !std::isalnum(static_cast<unsigned char>(h.text[a - 1]))) << h.text;
}

std::string withoutSpaces(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// A hit's line ends at the row's edge with "…" after a whole word; a short one is whole.
TEST_F(ReaderTest, HitLinesEndAtTheEdgeWithAnEllipsis) {
    QuranSearch* search = QuranSearch::getInstance();
    search->ensureLoaded();
    std::vector<QuranSearchHit> hits = search->search("2:282");  // the longest ayah
    ASSERT_EQ(hits.size(), 1u);
    QuranSearchHit hit = hits.front();
    hit.kind = QuranSearchHit::kText;
    hit.spans = {{4, 9}};
    ve::RefPtr<SearchHitItem> item(SearchHitItem::create());
    for (const std::string& text : {hit.text, std::string("O you who have believed.")}) {
        hit.text = text;
        item->setHit(hit, 0);
        std::string shown;
        float right = 0;
        for (ve::Node* child : item->snippetNode->getChildren())
            if (auto* l = dynamic_cast<ve::Label*>(child)) {
                shown += l->getString();
                right = std::max(right, l->getPositionX() + l->getContentSize().width);
            }
        EXPECT_LE(right, 614 - 108 - 12 + 0.5f) << text;
        if (text.size() > 100) {
            ASSERT_GE(shown.size(), 3u);
            EXPECT_EQ(shown.substr(shown.size() - 3), "…") << shown;
            // The labels leave their spaces out (given as room): compare the letters.
            const std::string before = withoutSpaces(shown.substr(0, shown.size() - 3));
            std::size_t at = 0, letters = 0;
            while (at < text.size() && letters < before.size()) letters += text[at++] != ' ';
            EXPECT_EQ(withoutSpaces(text.substr(0, at)), before) << "a whole start of the text: " << shown;
            EXPECT_EQ(text[at], ' ') << "cut after a word: " << shown;
        } else {
            EXPECT_EQ(withoutSpaces(shown), withoutSpaces(text));
        }
    }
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
