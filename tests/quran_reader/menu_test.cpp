// The surah menu: its rows, the taps on names and buttons, the last-read and bookmarks
// rows, and the toast while a download runs.
#include <algorithm>

#include "core/Theme.h"
#include "support/dark_look.h"
#include "engine/image/image.h"
#include "engine/render/software_renderer.h"
#include "quran_reader/reader_fixture.h"

namespace reader_test {
namespace {

// The centre of list row `index` while the menu is at its top.
ve::Point rowPoint(int index, float x = 200) { return {x, 856 - 64.0f * index - 32}; }

MenuListItem* menuRow(ReadQuranScene* r, int index) {
    return dynamic_cast<MenuListItem*>(r->menuDelegate->itemForIndex(r->menuList, index));
}

TEST_F(ReaderTest, MenuHas115RowsWithNamesPicturesAndColours) {
    ReadQuranScene* r = start();
    EXPECT_EQ(r->menuDelegate->numberOfItems(r->menuList), 115u);
    MenuListItem* last = menuRow(r, 0);
    EXPECT_EQ(last->nameLabel->getString(), "Last read: Al-Fatihah Ayah 1");
    EXPECT_TRUE(last->lastReadIcon->isVisible());
    EXPECT_FALSE(last->playButton->isVisible() || last->downloadButton->isVisible());
    EXPECT_EQ(last->nameBand->getColor(), (ve::Color3B{14, 112, 28}));
    struct Row { int index; const char* name; ve::Color3B square, band; };
    for (const Row& row : {Row{1, "Al-Fatihah", {171, 214, 175}, {255, 255, 255}},
                           Row{2, "Al-Baqarah", {123, 187, 120}, {225, 234, 208}},
                           Row{114, "An-Nas", {123, 187, 120}, {225, 234, 208}}}) {
        MenuListItem* item = menuRow(r, row.index);
        EXPECT_EQ(item->row, row.index);
        EXPECT_EQ(item->numberLabel->getString(), std::to_string(row.index));
        EXPECT_EQ(item->nameLabel->getString(), row.name);
        EXPECT_EQ(item->numberSquare->getColor(), row.square) << row.index;
        EXPECT_EQ(item->nameBand->getColor(), row.band) << row.index;
        EXPECT_GT(item->arabicName->getContentSize().width, 0) << "the name picture";
        // Nothing is on the device: every surah offers its download.
        EXPECT_TRUE(item->downloadButton->isVisible());
        EXPECT_FALSE(item->playButton->isVisible());
    }
}

TEST_F(ReaderTest, TheDarkLookDrawsTheRowsThePageAndTheLettersFromTheDarkPalette) {
    testing_support::DarkLook darkLook;
    ReadQuranScene* r = start();
    const Palette& dark = Theme::dark();
    MenuListItem* first = menuRow(r, 1);
    EXPECT_EQ(first->numberSquare->getColor(), dark[ColourRole::SquareOdd]);
    EXPECT_EQ(first->nameBand->getColor(), dark[ColourRole::RowOdd]);
    EXPECT_EQ(first->nameLabel->getColor(), dark[ColourRole::Body]);
    EXPECT_EQ(first->arabicName->getColor(), dark[ColourRole::ArabicInk]);
    EXPECT_EQ(menuRow(r, 2)->nameBand->getColor(), dark[ColourRole::RowEven]);
    open(1);
    AyatAndTranslationView* row = rows().front();
    EXPECT_EQ(row->background->getColor(), dark[ColourRole::Paper]);
    EXPECT_EQ(row->translationLabel->getColor(), dark[ColourRole::Body]);
    ASSERT_FALSE(row->ayatView->glyphSprites->empty());
    bool plainInk = false;
    for (ve::Sprite* glyph : *row->ayatView->glyphSprites) {
        const ve::Color3B c = glyph->getColor();
        plainInk = plainInk || c == dark[ColourRole::ArabicInk];
        const bool tajwid = std::find(dark.tajwid.begin(), dark.tajwid.end(), c) != dark.tajwid.end();
        EXPECT_TRUE(c == dark[ColourRole::ArabicInk] || tajwid) << "a letter in a colour of neither palette role";
    }
    EXPECT_TRUE(plainInk);

    // The bismillah over a surah's first ayah is drawn in the Arabic ink too, not black on
    // the dark page: its picture holds light pixels where it stands.
    open(36);
    AyatAndTranslationView* first36 = rows().front();
    ASSERT_TRUE(first36->bismillah->isVisible());
    ve::SoftwareRenderer renderer(614, 1024);
    ve::Director::instance().setRenderer(&renderer);
    frames(1);
    const ve::Image shot = renderer.frame();
    ve::Director::instance().setRenderer(nullptr);
    const ve::Rect box = first36->bismillah->boundingBox();
    const ve::Point corner = first36->convertToWorldSpace(box.origin);
    int brightest = 0;
    for (int y = 0; y < static_cast<int>(box.size.height); ++y)
        for (int x = 0; x < static_cast<int>(box.size.width); ++x) {
            const int px = static_cast<int>(corner.x) + x, py = shot.height() - 1 - (static_cast<int>(corner.y) + y);
            if (px < 0 || py < 0 || px >= shot.width() || py >= shot.height()) continue;
            const uint8_t* p = shot.pixel(px, py);
            brightest = std::max(brightest, (p[0] + p[1] + p[2]) / 3);
        }
    EXPECT_GT(brightest, 180) << "the bismillah's letters in the dark look ";
}

TEST_F(ReaderTest, NameTapOpensTheSurahAtItsFirstAyahAndLastReadRowTheLastReadPlace) {
    qv()->saveLastRead(18, 10);
    qv()->loadAllSetting();
    ReadQuranScene* r = start();
    tapAt(rowPoint(2));
    waitForList();
    EXPECT_EQ(r->lastAnimation, 1);
    EXPECT_EQ(r->ayahs.front()->surah, 2);
    EXPECT_EQ(qv()->currentAyah, 1);
    EXPECT_EQ(textOf("Label_24"), "2. Al-Baqarah");

    back();
    settle();
    EXPECT_EQ(r->lastAnimation, 0);
    qv()->currentSurah = 18;
    qv()->currentAyah = 10;
    r->menuList->resetListView();
    tapAt(rowPoint(0));
    waitForList();
    EXPECT_EQ(r->ayahs.front()->surah, 18);
    EXPECT_EQ(topRow()->ayah->ayah, 10) << "the list starts at the last-read ayah";
}

TEST_F(ReaderTest, TapsAt440OrBeyondBelongToTheButtons) {
    installRecitation(1);
    ReadQuranScene* r = start();
    ASSERT_TRUE(r->menuDelegate->recitationAvailable[0]);
    r->menuList->resetListView();
    // Between the name picture and the play button: nothing opens, nothing plays.
    tapAt(rowPoint(1, 445));
    seconds(0.5);
    EXPECT_EQ(r->lastAnimation, 0);
    EXPECT_FALSE(r->menuPlaying);
    // On the play button: menu playback of surah 1; the rows hide their buttons.
    tapAt(rowPoint(1, 492));
    seconds(0.4);
    EXPECT_EQ(r->lastAnimation, 0);
    EXPECT_TRUE(r->menuPlaying);
    EXPECT_EQ(r->playingSurah, 1);
    EXPECT_FALSE(menuRow(r, 1)->playButton->isVisible());
    EXPECT_FALSE(menuRow(r, 2)->downloadButton->isVisible());
    // Opening a surah silences it; the rows show their buttons again.
    tapAt(rowPoint(2));
    EXPECT_FALSE(r->menuPlaying);
    EXPECT_FALSE(ve::AudioEngine::getInstance().isBackgroundMusicPlaying());
    EXPECT_TRUE(menuRow(r, 1)->playButton->isVisible());
}

TEST_F(ReaderTest, DownloadButtonWhileADownloadRunsShowsTheToastAndStartsNothing) {
    ReadQuranScene* r = start();
    qv()->downloadInProgress = true;
    tapAt(rowPoint(3, 565));
    seconds(0.3);
    EXPECT_EQ(toasts(), std::vector<std::string>{"A download is still running. Cancel it?"});
    EXPECT_FALSE(Downloader::getInstance()->isBusy());
    EXPECT_EQ(r->lastAnimation, 0);
}

TEST_F(ReaderTest, DownloadFromTheMenuTurnsTheRowsButtonIntoPlay) {
    ve::Config::instance().set("download.recitation_base", std::string("file://") + VELMIRA_RECITATION_TREE + "/");
    ReadQuranScene* r = start();
    tapAt(rowPoint(1, 565));
    waitFor([&] { return r->menuDelegate->recitationAvailable[0]; });
    frames(2);
    EXPECT_EQ(textOf("Label_Download Status"), "Download finished.");
    EXPECT_EQ(r->statusBar->getPosition(), ve::Vec2(0, -100));
    EXPECT_TRUE(r->menuDelegate->recitationAvailable[0]);
    EXPECT_TRUE(menuRow(r, 1)->playButton->isVisible());
    EXPECT_FALSE(menuRow(r, 1)->downloadButton->isVisible());
}

TEST_F(ReaderTest, BookmarksRowListsTheBookmarksAndOpensTheChosenOne) {
    ve::RefPtr<ve::Array<BookmarkEntity>> list = ve::make<ve::Array<BookmarkEntity>>();
    list->push(ve::make<BookmarkEntity>(2, 255, "").get());
    list->push(ve::make<BookmarkEntity>(36, 1, "").get());
    qv()->saveBookmark(list.get());
    ReadQuranScene* r = start();
    ASSERT_EQ(r->menuDelegate->numberOfItems(r->menuList), 116u);
    EXPECT_EQ(menuRow(r, 1)->nameLabel->getString(), "Bookmarks (2)");
    EXPECT_EQ(menuRow(r, 2)->nameLabel->getString(), "Al-Fatihah") << "the surahs follow";
    r->menuList->resetListView();
    tapAt(rowPoint(1));
    settle();
    ASSERT_NE(listDialog(), nullptr);
    ASSERT_EQ(listDialog()->entities->count(), 2u);
    EXPECT_EQ((*listDialog()->entities)[0]->label.rfind("Al-Baqarah 2:255  Allah", 0), 0u) << (*listDialog()->entities)[0]->label;
    EXPECT_EQ((*listDialog()->entities)[1]->label.rfind("Ya-Sin 36:1", 0), 0u) << (*listDialog()->entities)[1]->label;
    choose(0);
    waitForList();
    EXPECT_EQ(r->ayahs.front()->surah, 2);
    ASSERT_NE(r->selectedAyah, nullptr);
    EXPECT_EQ(r->selectedAyah->ayah, 255);
    EXPECT_EQ(topRow()->ayah->ayah, 255);
    EXPECT_TRUE(topRow()->selected);
}

}  // namespace
}  // namespace reader_test

namespace reader_test {
namespace {

TEST_F(ReaderTest, ADownloadThatEndedWhileTheReaderWasAwayDoesNotBlockTheNextOne) {
    ve::Config::instance().set("download.recitation_base", std::string("file://") + VELMIRA_RECITATION_TREE + "/");
    start();
    qv()->downloadInProgress = true;
    ASSERT_TRUE(Downloader::getInstance()->startDownloadReciter(0, 112));
    back();  // home, the job still running without the reader
    frames(2);
    ASSERT_EQ(reader(), nullptr);
    waitFor([] { return !Downloader::getInstance()->isBusy(); });
    ReadQuranScene* r = start();
    EXPECT_FALSE(qv()->downloadInProgress);
    EXPECT_TRUE(r->menuDelegate->recitationAvailable[111]);
    tapAt({565, 856 - 64.0f * 3 - 32});  // surah 3's download button is free to use
    seconds(0.4);
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(r->statusBar->getPosition(), ve::Vec2(0, 777)) << "a new job started";
}

}  // namespace
}  // namespace reader_test
