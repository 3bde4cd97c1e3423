// Desktop keys of the collection screens: the arrows turn and scroll the pages, the
// wheel and the arrow keys scroll the menu, Space plays or pauses, and only the screen
// on top hears them.
#include "engine/ui/list_view.h"
#include "orvlib/ORV_Function.h"
#include "screens_fixture.h"

using namespace screens_test;

namespace {

void key(int code) { ve::Director::instance().queueKey(code); }

}  // namespace

TEST_F(ScreensTest, ArrowsTurnAndScrollThePagesAndSpacePlaysOrPauses) {
    placeRecitation("doa-banguntidur.mp3");
    KD_DoaDetail2* d = openDetail(0, 20);  // prayer 18, taller than the view
    ASSERT_NE(d, nullptr);
    KD_GlobalVariables* catalog = KD_GlobalVariables::getInstance();
    const float top = d->currentItem->content->getPosition().y;
    key(ve::key::Down);
    key(ve::key::Down);
    frames(30);
    EXPECT_NEAR(d->currentItem->content->getPosition().y, top + 120, 1);
    ve::Director::instance().queueWheel({307, 512}, 1);  // toward the start
    frames(30);
    EXPECT_NEAR(d->currentItem->content->getPosition().y, top + 60, 1);
    key(ve::key::Right);
    frames(2);
    EXPECT_EQ(catalog->selectedIndex, 21);
    key(ve::key::Left);
    key(ve::key::Left);
    frames(2);
    EXPECT_EQ(catalog->selectedIndex, 19);
    // Back to the start and over it, to prayer 0 (row 1), whose recitation is here.
    for (int i = 0; i < 18; ++i) key(ve::key::Left);
    frames(2);
    ASSERT_EQ(catalog->selectedIndex, 1);
    EXPECT_TRUE(ORV_Function::isBackgroundMusicPlaying());
    key(' ');
    frames(1);
    EXPECT_TRUE(d->paused);
    EXPECT_FALSE(ORV_Function::isBackgroundMusicPlaying());
    key(' ');
    frames(1);
    EXPECT_FALSE(d->paused);
    EXPECT_TRUE(ORV_Function::isBackgroundMusicPlaying());
}

TEST_F(ScreensTest, TheMenuScrollsByKeysAndWheelAndIsDeafBelowTheDetail) {
    KD_SceneMenu* m = openMenu(0);
    ASSERT_NE(m, nullptr);
    const float start = m->list->getScrollOffset().y;
    key(ve::key::PageDown);
    frames(30);
    const float paged = m->list->getScrollOffset().y;
    EXPECT_GT(paged, start + 700);
    ve::Director::instance().queueWheel({307, 512}, 2);
    frames(30);
    EXPECT_NEAR(m->list->getScrollOffset().y, paged - 128, 1);
    key(ve::key::End);
    frames(30);
    EXPECT_NEAR(m->list->getScrollOffset().y, 0, 1);
    key(ve::key::Home);
    frames(30);
    EXPECT_NEAR(m->list->getScrollOffset().y, start, 1);
    // With the detail pushed over it, the menu does not move.
    m->itemClickedEventListener(m->row(0), ve::ui::TouchEventType::Ended);
    frames(2);
    ASSERT_NE(detail(), nullptr);
    key(ve::key::PageDown);
    frames(30);
    EXPECT_NEAR(m->list->getScrollOffset().y, start, 1);
}
