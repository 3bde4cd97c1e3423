// Continuous and gapless recitation and the memorisation controls, with the null audio
// backend's real durations: the gap the program leaves between two files, the surah
// after the last ayah (1 → 2, 114 → 1, a missing surah downloaded first), each ayah N
// times, a range M times and the pause between ayahs.
#include <algorithm>

#include "quran/RecitationSequence.h"
#include "quran_reader/reader_fixture.h"

namespace reader_test {
namespace {

class RecitationTest : public ReaderTest {
protected:
    // The options stored before the reader opens (it reads them as it enters).
    void options(const RecitationOptions& o) { recitation::save(o); }
    ReadQuranScene* playFrom(int surah, int index) {
        ReadQuranScene* r = start();
        open(surah);
        played.clear();
        spans.clear();
        r->selectedIndex = index;
        r->doPlay();
        return r;
    }
    bool playing() { return reader()->isScheduled(&ReadQuranScene::audioManager); }
    void untilEnd(double limit = 300) { waitFor([&] { return !playing(); }, limit); }
    // The silence between the end of each file and the start of the next, in seconds.
    std::vector<double> gaps() const {
        std::vector<double> out;
        for (std::size_t i = 1; i < spans.size(); ++i) out.push_back(spans[i].first - spans[i - 1].second);
        return out;
    }
};

TEST_F(RecitationTest, NoSilenceIsAddedBetweenFiles) {
    installRecitation(112);
    playFrom(112, 0);
    frames(2);
    for (AyatAndTranslationView* row : rows()) EXPECT_EQ(row->selected, row->ayah->ayah == 1) << "the recited ayah is marked";
    untilEnd();
    ASSERT_EQ(played, files({{1, 1}, {112, 1}, {112, 2}, {112, 3}, {112, 4}}));
    for (AyatAndTranslationView* row : rows()) EXPECT_EQ(row->selected, row->ayah->ayah == 4) << "the mark moved on";
    // Each next file is opened while the one before plays and starts the moment it ends.
    for (double g : gaps()) {
        EXPECT_GE(g, -1e-9);
        EXPECT_LE(g, 0.020);
    }
    const std::vector<double> all = gaps();
    ASSERT_EQ(all.size(), 4u);
    const double worst = *std::max_element(all.begin(), all.end());
    std::printf("largest gap between ayahs: %.3f ms\n", worst * 1000);
}

TEST_F(RecitationTest, ContinuousRecitationGoesOnToTheNextSurah) {
    RecitationOptions o;
    o.continuous = true;
    options(o);
    installRecitation(1);
    installRecitation(2);
    ReadQuranScene* r = playFrom(1, 5);
    waitFor([&] { return played.size() >= 6; });
    EXPECT_EQ(played, files({{1, 1}, {1, 6}, {1, 7}, {1, 1}, {2, 1}, {2, 2}})) << "1 → 2 with the bismillah";
    waitFor([&] { return !r->ayahs.empty() && r->ayahs.front()->surah == 2 && r->selectedIndex >= 1; });
    EXPECT_EQ(r->button("Button_Play")->getTag(), 1) << "still playing";
    for (double g : gaps()) EXPECT_LE(g, 0.020) << "gapless across the surahs too";
    r->doPlay();  // pause

    // The end of 114: Al-Fatihah follows, without a bismillah of its own.
    installRecitation(114);
    r = playFrom(114, 4);
    waitFor([&] { return played.size() >= 5; });
    EXPECT_EQ(played, files({{1, 1}, {114, 5}, {114, 6}, {1, 1}, {1, 2}}));
    waitFor([&] { return r->ayahs.front()->surah == 1; });
    EXPECT_EQ(qv()->currentSurah, 1);
}

TEST_F(RecitationTest, WithoutTheSettingPlaybackEndsWithTheSurah) {
    installRecitation(1);
    installRecitation(2);
    playFrom(1, 5);
    untilEnd();
    EXPECT_EQ(played, files({{1, 1}, {1, 6}, {1, 7}}));
    EXPECT_EQ(reader()->ayahs.front()->surah, 1);
}

TEST_F(RecitationTest, AMissingNextSurahIsDownloadedFirstWithItsProgress) {
    ve::Config::instance().set("download.recitation_base", std::string("file://") + VELMIRA_RECITATION_TREE + "/");
    RecitationOptions o;
    o.continuous = true;
    options(o);
    installRecitation(113);
    ReadQuranScene* r = playFrom(113, 4);
    // 114 is fetched as 113's last ayah begins (the tree answers within a frame), and
    // recited once it is there; the status bars carry the downloader's texts.
    waitFor([&] { return played.size() >= 4; }, 60);
    EXPECT_EQ(played, files({{1, 1}, {113, 5}, {1, 1}, {114, 1}}));
    EXPECT_FALSE(qv()->downloadInProgress);
    EXPECT_EQ(r->statusLabel->getString(), GlobalVariables::getString("downloadfinished"));
    EXPECT_TRUE(std::filesystem::exists(external() + "Qirvano/reciter/" + testing_support::kTreeReciterFolder + "/" +
                                        fileName(114, 6)));
    waitFor([&] { return r->ayahs.front()->surah == 114; });
}

TEST_F(RecitationTest, EachAyahNTimesARangeMTimesAndThePause) {
    installRecitation(112);
    RecitationOptions o;
    o.ayahRepeat = 2;
    options(o);
    playFrom(112, 2);
    untilEnd();
    EXPECT_EQ(played, files({{1, 1}, {112, 3}, {112, 3}, {112, 4}, {112, 4}}));

    o = {};
    o.rangeSurah = 112;
    o.rangeFrom = 2;
    o.rangeTo = 3;
    o.rangeRepeat = 2;
    options(o);
    playFrom(112, 0);  // outside the range: it starts at the range
    untilEnd();
    EXPECT_EQ(played, files({{1, 1}, {112, 2}, {112, 3}, {112, 2}, {112, 3}}));

    o = {};
    o.pauseSeconds = 2;
    options(o);
    playFrom(112, 2);
    untilEnd();
    ASSERT_EQ(played, files({{1, 1}, {112, 3}, {112, 4}}));
    EXPECT_LE(gaps()[0], 0.020) << "no pause after the bismillah";
    EXPECT_GE(gaps()[1], 2.0 - 1e-6);
    EXPECT_LE(gaps()[1], 2.0 + 2 * kFrame) << "the pause, within a frame";

    // Without end: the ayah is still repeating after ten plays; Next moves on.
    o = {};
    o.ayahRepeat = 0;
    options(o);
    ReadQuranScene* r = playFrom(112, 0);
    waitFor([&] { return played.size() >= 11; });
    EXPECT_EQ(std::count(played.begin(), played.end(), fileName(112, 1)), 10);
    r->doAudioForward();
    waitFor([&] { return played.back() == fileName(112, 2); });
    r->doPlay();
}

TEST(RecitationSequence, TheStoredRepeatModeKeepsItsMeaning) {
    RecitationOptions o;
    o.repeatMode = 1;  // the current ayah without end, whatever the count says
    o.ayahRepeat = 3;
    Recital r{{2, 5}, false, 7, 1};
    EXPECT_EQ(recitation::following(r, o), (Recital{{2, 5}, false, 8, 1}));
    o.repeatMode = 0;  // the surah again after its end, with its bismillah
    o.ayahRepeat = 1;
    EXPECT_EQ(recitation::following({{112, 4}, false, 1, 1}, o), (Recital{{112, 1}, true, 1, 1}));
    o.repeatMode = 2;
    EXPECT_FALSE(recitation::following({{112, 4}, false, 1, 1}, o));
    o.continuous = true;
    EXPECT_EQ(recitation::following({{8, 75}, false, 1, 1}, o), (Recital{{9, 1}, false, 1, 1})) << "At-Tawbah has none";
    // A range the surah does not hold, or of another surah, is no range.
    o.rangeSurah = 112;
    o.rangeFrom = 5;
    o.rangeTo = 9;
    EXPECT_FALSE(recitation::hasRange(o, 112));
    o.rangeSurah = 2;
    EXPECT_TRUE(recitation::hasRange(o, 2));
    EXPECT_FALSE(recitation::hasRange(o, 3));
    EXPECT_EQ(recitation::first({112, 1}, o), (Recital{{112, 1}, true, 1, 1}));
}


TEST_F(RecitationTest, TheAudioBarsMemorisationListSetsAndStoresTheControls) {
    installRecitation(2);
    ReadQuranScene* r = start();
    open(2);
    tap("Button_Expand");
    settle();
    auto* memorise = r->button("Button_Memorise");
    ASSERT_NE(memorise, nullptr);
    EXPECT_EQ(memorise->getTitleText(), "1\xC3\x97");
    auto pick = [&](std::initializer_list<int> path) {
        tap("Button_Memorise");
        for (int index : path) {
            ASSERT_NE(listDialog(), nullptr);
            choose(index);
            frames(2);
        }
    };
    pick({0, 2});  // each ayah: 3 times
    EXPECT_EQ(r->recitation_.ayahRepeat, 3);
    EXPECT_EQ(memorise->getTitleText(), "3\xC3\x97");
    pick({1, 5, 2, 1});  // the range 2:5–2:7, twice
    EXPECT_EQ(r->recitation_.rangeSurah, 2);
    EXPECT_EQ(r->recitation_.rangeFrom, 5);
    EXPECT_EQ(r->recitation_.rangeTo, 7);
    EXPECT_EQ(r->recitation_.rangeRepeat, 2);
    EXPECT_EQ(memorise->getTitleText(), "5\xE2\x80\x93" "7");
    pick({2, 3});  // a pause of 3 s
    pick({3});     // continuous recitation on
    const RecitationOptions stored = recitation::load(2);
    EXPECT_EQ(stored.ayahRepeat, 3);
    EXPECT_EQ(stored.rangeTo, 7);
    EXPECT_EQ(stored.rangeRepeat, 2);
    EXPECT_EQ(stored.pauseSeconds, 3);
    EXPECT_TRUE(stored.continuous);
    pick({1, 0});  // no range
    EXPECT_FALSE(recitation::hasRange(r->recitation_, 2));
}

TEST_F(RecitationTest, TheRecitedAyahStaysMarkedAndComesBackIntoView) {
    RecitationOptions o;
    o.ayahRepeat = 0;  // 2:5 without end
    options(o);
    installRecitation(2);
    ReadQuranScene* r = playFrom(2, 4);
    waitFor([&] { return played.size() >= 2; });
    ASSERT_EQ(played.back(), fileName(2, 5));
    // Scrolled far away and back: the row is marked again.
    r->readingList->jumpToIndex(120);
    frames(2);
    r->readingList->jumpToIndex(3);
    frames(2);
    bool marked = false;
    for (AyatAndTranslationView* row : rows()) marked |= row->ayah->ayah == 5 && row->selected;
    EXPECT_TRUE(marked);
    // Scrolled away, the next play of the ayah brings it back into view.
    r->readingList->jumpToIndex(120);
    frames(2);
    const std::size_t before = played.size();
    waitFor([&] { return played.size() > before; });
    frames(2);
    bool inView = false;
    for (AyatAndTranslationView* row : rows()) inView |= row->ayah->ayah == 5;
    EXPECT_TRUE(inView);
    r->doPlay();
}

}  // namespace
}  // namespace reader_test
