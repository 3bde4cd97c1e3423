// The detail pages: the pager over the whole list with wrap-around, titles, the
// swipe rule, the panels, names without recitation, the download and its auto-play,
// sharing and the back-key order.
#include <filesystem>

#include "orvlib/ORV_Function.h"
#include "screens_fixture.h"

using namespace screens_test;
namespace fs = std::filesystem;

namespace {

std::string textOf(ve::ui::Widget* w) {
    auto* t = dynamic_cast<ve::ui::Text*>(w);
    return t ? t->getString() : "";
}
bool shown(ve::ui::Widget* w) { return w && w->isVisible() && w->isEnabled(); }

}  // namespace

TEST_F(ScreensTest, NextOnTheLastGoesToTheFirstAndPrevOnTheFirstToTheLast) {
    KD_DoaDetail2* d = openDetail(0, 34);
    ASSERT_NE(d, nullptr);
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    EXPECT_EQ(catalog->selectedIndex, 34);
    press(detailWidget("btnNext"));
    EXPECT_EQ(catalog->selectedIndex, 0);
    EXPECT_EQ(catalog->selectedId, 28);
    EXPECT_EQ(textOf(detailWidget("title")), "Doa Sebelum Tidur");
    press(detailWidget("btnPrev"));
    EXPECT_EQ(catalog->selectedIndex, 34);
    EXPECT_EQ(d->currentItem->getTag(), 34);
}

TEST_F(ScreensTest, AHadithInEnglishShowsItsOnlyTitle) {
    useLanguage(1);
    KD_DoaDetail2* d = openDetail(1, 6);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(textOf(detailWidget("title")), "Hadith 7");
    EXPECT_EQ(d->titleOf(d->currentEntity.get()), "Hadith 7");
    // Sharing sends that title.
    press(detailWidget("buttonShare"));
    frames(30);
    press(detailWidget("btnTwitter"));
    EXPECT_TRUE(d->sharing);
    bool sent = false;
    for (const std::string& m : host_->messages())
        if (m.find("share_twitter") != std::string::npos && m.find("Hadith 7\\n") != std::string::npos) sent = true;
    EXPECT_TRUE(sent);
    // Under "Hadis Arbain" the title is Indonesian too.
    useLanguage(0);
    d = openDetail(1, 41);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(textOf(detailWidget("title")), "Hadis 42");
}

TEST_F(ScreensTest, ASwipeOfExactly100PointsSettlesBack_101TurnsOnePage) {
    for (int distance : {100, 101}) {
        SCOPED_TRACE(distance);
        KD_DoaDetail2* d = openDetail(0, 3);
        ASSERT_NE(d, nullptr);
        // Across the page: the first move decides the direction.
        down({400, 400});
        for (int i = 1; i <= 10; ++i) moveTo({400.0f - distance * i / 10.0f, 400});
        up({400.0f - distance, 400});
        frames(60);
        EXPECT_EQ(KD_GlobalVariables::getInstance()->selectedIndex, distance == 100 ? 3 : 4);
    }
}

TEST_F(ScreensTest, SwipesWrapAroundAtBothEnds) {
    KD_DoaDetail2* d = openDetail(1, 0);
    ASSERT_NE(d, nullptr);
    swipe({200, 400}, {400, 400}, 300);  // rightward: the page before the first
    frames(60);
    EXPECT_EQ(KD_GlobalVariables::getInstance()->selectedIndex, 41);
    EXPECT_EQ(d->currentEntity->id, 41);
    swipe({400, 400}, {200, 400}, 300);
    frames(60);
    EXPECT_EQ(KD_GlobalVariables::getInstance()->selectedIndex, 0);
}

TEST_F(ScreensTest, AVerticalDragScrollsTheTallPageAndLeavesThePager) {
    KD_DoaDetail2* d = openDetail(0, 20);  // prayer 18, four parts
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->currentEntity->id, 18);
    ASSERT_GT(d->currentItem->content->height, KD_DoaDetail2::kViewHeight);
    const float before = d->currentItem->content->getPosition().y;
    down({300, 300});
    for (int i = 1; i <= 10; ++i) moveTo({300.0f + i, 300.0f + 30 * i});
    up({310, 600});
    frames(30);
    EXPECT_GT(d->currentItem->content->getPosition().y, before + 100);
    EXPECT_EQ(KD_GlobalVariables::getInstance()->selectedIndex, 20);
}

TEST_F(ScreensTest, ReferenceThenShareHidesTheReferenceFirst) {
    KD_DoaDetail2* d = openDetail(0, 1);
    ASSERT_NE(d, nullptr);
    press(detailWidget("buttonBook"));
    frames(30);
    EXPECT_TRUE(d->referenceOpen);
    // The panel names the prayer's own source.
    EXPECT_NE(textOf(detailWidget("reffText")).find("Bukhari 6312"), std::string::npos) << textOf(detailWidget("reffText"));
    d->showMenu(4);
    EXPECT_FALSE(d->referenceOpen);
    EXPECT_FALSE(d->shareOpen);
    EXPECT_EQ(d->pendingMenu, 4);
    frames(30);
    EXPECT_TRUE(d->shareOpen);
    EXPECT_EQ(d->pendingMenu, -1);
    // Back closes the share panel first, then leaves.
    d->keyBackClicked();
    EXPECT_FALSE(d->shareOpen);
    frames(30);
    d->keyBackClicked();
    frames(2);
    EXPECT_EQ(detail(), nullptr);
    EXPECT_NE(menu(), nullptr);
}

TEST_F(ScreensTest, NamesShowNoSoundOrDownloadButton) {
    KD_DoaDetail2* d = openDetail(2, 99);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(shown(detailWidget("buttonSound")));
    EXPECT_FALSE(shown(detailWidget("buttonDownload")));
    EXPECT_FALSE(shown(detailWidget("buttonBook")));
    press(detailWidget("btnNext"));
    EXPECT_FALSE(shown(detailWidget("buttonSound")));
    EXPECT_FALSE(ORV_Function::isBackgroundMusicPlaying());
}

TEST_F(ScreensTest, ADownloadFinishingOnTheCentredPagePlaysAndTheMenuShowsPlayAfterwards) {
    server.route("/hadith/hadis1.mp3", testing_support::Route(200, mp3Body(400)));
    KD_DoaDetail2* d = openDetail(1, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(shown(detailWidget("buttonDownload")));
    EXPECT_FALSE(shown(detailWidget("buttonSound")));
    press(detailWidget("buttonDownload"));
    EXPECT_TRUE(d->downloading);
    EXPECT_TRUE(d->downloadingAnimation->isVisible());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(d->downloading);
    EXPECT_TRUE(shown(detailWidget("buttonSound")));
    EXPECT_EQ(detailWidget("buttonSound")->getTag(), 0);  // playing: the pause picture
    EXPECT_TRUE(ORV_Function::isBackgroundMusicPlaying());
    // Space-less pause and play through the button.
    press(detailWidget("buttonSound"));
    EXPECT_TRUE(d->paused);
    d->keyBackClicked();
    frames(2);
    KD_SceneMenu* m = menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(KD_Downloader::getInstance()->delegate, m);
    EXPECT_TRUE(shown(m->row(0)->findWidget("btnSound")));
    EXPECT_FALSE(shown(m->row(0)->findWidget("btnDownload")));
}

TEST_F(ScreensTest, APresentRecitationStartsWhenItsPageComesToTheCentre) {
    placeRecitation("doa-banguntidur.mp3");
    KD_DoaDetail2* d = openDetail(0, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(ORV_Function::isBackgroundMusicPlaying());  // row 0 has no file
    press(detailWidget("btnNext"));                          // row 1 is id 0
    EXPECT_EQ(d->audioPath, recitation("doa-banguntidur.mp3"));
    EXPECT_TRUE(ORV_Function::isBackgroundMusicPlaying());
    EXPECT_EQ(detailWidget("buttonSound")->getTag(), 0);
}

TEST_F(ScreensTest, BackWhileSharingCancelsTheShareWithAToast) {
    KD_DoaDetail2* d = openDetail(0, 0);
    ASSERT_NE(d, nullptr);
    press(detailWidget("buttonShare"));
    frames(30);
    press(detailWidget("btnFacebook"));
    ASSERT_TRUE(d->sharing);
    d->keyBackClicked();
    EXPECT_FALSE(d->sharing);
    EXPECT_EQ(toastText(), "User Canceled");
    EXPECT_NE(detail(), nullptr);
}
