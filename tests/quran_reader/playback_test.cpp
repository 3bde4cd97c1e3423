// Recitation playback with the null audio backend's real durations: the bismillah
// rules, the repeat modes, Next and Prev, menu playback, pause and resume.
#include "quran_reader/reader_fixture.h"

namespace reader_test {
namespace {

std::vector<std::string> range(int surah, int from, int to) {
    std::vector<std::string> out;
    for (int a = from; a <= to; ++a) out.push_back(ReaderTest::fileName(surah, a));
    return out;
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PlaybackTest : public ReaderTest {
protected:
    ReadQuranScene* openWithRecitation(int surah) {
        installRecitation(surah);
        ReadQuranScene* r = start();
        open(surah);
        return r;
    }
    void select(int index) { reader()->selectedIndex = index; }
    int playTag() { return reader()->button("Button_Play")->getTag(); }
    bool readerPlaying() { return reader()->isScheduled(&ReadQuranScene::audioManager); }
    // Until `count` files have started (the last one started, not finished).
    void untilPlayed(std::size_t count, double limit = 200) {
        waitFor([&] { return played.size() >= count; }, limit);
    }
};

TEST_F(PlaybackTest, MissingRecitationTurnsPlayIntoDownload) {
    ReadQuranScene* r = start();
    open(2);
    EXPECT_EQ(playTag(), -1);
    EXPECT_FALSE(r->button("Button_Next")->isEnabled());
    r->doPlay();
    frames(2);
    EXPECT_TRUE(played.empty());
}

TEST_F(PlaybackTest, StartsAndEndsByTheBismillahRules) {
    struct Case { int surah; int selected; std::vector<std::string> expected; };
    const Case cases[] = {
        // From 2:2: the bismillah first, then to the end, then stopped.
        {2, 1, files({{1, 1}}) + range(2, 2, 286)},
        // Surah 9 and surah 1 from their first ayah: no extra bismillah.
        {9, 0, range(9, 1, 129)},
        {1, 0, range(1, 1, 7)},
        // Nothing selected: the first ayah (after the bismillah) of surah 114.
        {114, -1, files({{1, 1}}) + range(114, 1, 6)},
    };
    for (const Case& c : cases) {
        ReadQuranScene* r = openWithRecitation(c.surah);
        ASSERT_EQ(playTag(), 0) << c.surah;
        played.clear();
        select(c.selected);
        tap("Button_Expand");
        settle();
        tap("Button_Play");
        EXPECT_EQ(playTag(), 1);
        waitFor([&] { return !readerPlaying(); }, 200);
        EXPECT_EQ(played, c.expected) << c.surah;
        EXPECT_EQ(playTag(), 0) << "stopped at the end";
        EXPECT_EQ(r->selectedIndex, static_cast<int>(r->ayahs.size()) - 1) << "the list follows the recitation";
        EXPECT_EQ(rows().back()->ayah->ayah, static_cast<int>(r->ayahs.size()));
    }
}

TEST_F(PlaybackTest, RepeatWholeListPlaysTheBismillahAndStartsAgain) {
    openWithRecitation(114);
    qv()->repeatMode = 0;
    select(4);
    reader()->doPlay();
    untilPlayed(11);
    EXPECT_EQ(played, files({{1, 1}, {114, 5}, {114, 6}, {1, 1}}) + range(114, 1, 6) + files({{1, 1}}));
    EXPECT_TRUE(readerPlaying());
}

TEST_F(PlaybackTest, RepeatOneAyahRepeatsItAndNextAndPrevRestartIt) {
    openWithRecitation(112);
    qv()->repeatMode = 1;
    select(2);
    reader()->doPlay();
    untilPlayed(4);
    EXPECT_EQ(played, files({{1, 1}, {112, 3}, {112, 3}, {112, 3}}));
    reader()->doAudioForward();
    untilPlayed(5);
    reader()->doAudioBackward();
    untilPlayed(6);
    EXPECT_EQ(played, files({{1, 1}, {112, 3}, {112, 3}, {112, 3}, {112, 3}, {112, 3}}));
}

TEST_F(PlaybackTest, PrevAtTheFirstAyahEndsAndAtTheSecondPlaysTheFirst) {
    openWithRecitation(1);
    select(0);
    reader()->doPlay();
    untilPlayed(2);  // 1:1 done, 1:2 playing
    reader()->doAudioBackward();
    untilPlayed(3);
    EXPECT_EQ(played, files({{1, 1}, {1, 2}, {1, 1}}));
    reader()->doAudioBackward();
    frames(3);
    EXPECT_FALSE(readerPlaying());
    EXPECT_FALSE(ve::AudioEngine::getInstance().isBackgroundMusicPlaying());
    EXPECT_EQ(playTag(), 0);
    EXPECT_EQ(played.size(), 3u);
}

TEST_F(PlaybackTest, RepeatButtonCyclesTheModesAndStoresThem) {
    openWithRecitation(1);
    ASSERT_EQ(qv()->repeatMode, 2);
    tap("Button_Expand");
    settle();
    for (int expected : {0, 1, 2, 0}) {
        tap("Button_Repeat");
        EXPECT_EQ(qv()->repeatMode, expected);
        EXPECT_EQ(store().getInteger("repeatmode", -1), expected);
    }
}

TEST_F(PlaybackTest, MenuPlaybackOfSurahOneAndSurah114) {
    struct Case { int surah; std::vector<std::string> expected; };
    const Case cases[] = {{1, range(1, 1, 7)}, {114, files({{1, 1}}) + range(114, 1, 6)}};
    for (const Case& c : cases) {
        installRecitation(c.surah);
        ReadQuranScene* r = start();
        played.clear();
        qv()->selectedSurahIndex = c.surah - 1;
        r->showPlayStatusMenu();
        r->playMenuPressed();
        EXPECT_TRUE(r->menuPlaying);
        waitFor([&] { return !r->isScheduled(&ReadQuranScene::audioManagerMenu); }, 60);
        EXPECT_EQ(played, c.expected) << c.surah;
        EXPECT_FALSE(r->menuPlaying);
        EXPECT_EQ(r->playMenuButton->getTag(), 0) << "the play picture at the end";
        EXPECT_EQ(textOf("Label_Download Status").rfind("Playing " + std::to_string(c.surah) + ". ", 0), 0u);
    }
}

TEST_F(PlaybackTest, PausingMenuPlaybackAndPlayingAgainResumesTheSameFile) {
    installRecitation(2);
    ReadQuranScene* r = start();
    qv()->selectedSurahIndex = 1;
    r->playMenuPressed();
    untilPlayed(3);
    auto& backend = dynamic_cast<ve::audio::NullBackend&>(ve::AudioEngine::getInstance().backend());
    EXPECT_EQ(textOf("Label_Download Status"), "Playing 2. Al-Baqarah Ayah 2");
    r->playMenuPressed();  // pause
    EXPECT_TRUE(r->menuPaused);
    EXPECT_TRUE(backend.isMusicPaused());
    EXPECT_EQ(textOf("Label_Download Status"), "Paused 2. Al-Baqarah Ayah 2");
    const double at = backend.musicPosition();
    seconds(2);
    EXPECT_EQ(played.size(), 3u) << "nothing moves while paused";
    EXPECT_DOUBLE_EQ(backend.musicPosition(), at);
    r->playMenuPressed();  // resume
    EXPECT_FALSE(r->menuPaused);
    EXPECT_EQ(textOf("Label_Download Status"), "Playing 2. Al-Baqarah Ayah 2");
    EXPECT_TRUE(ve::AudioEngine::getInstance().isBackgroundMusicPlaying());
    frames(3);
    EXPECT_GT(backend.musicPosition(), at);
    EXPECT_EQ(played, files({{1, 1}, {2, 1}, {2, 2}}));
    untilPlayed(4);
    EXPECT_EQ(played.back(), fileName(2, 3));
}

}  // namespace
}  // namespace reader_test
