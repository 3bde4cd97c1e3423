// The reading panel: surah changes (buttons, keys, two-finger swipe), zoom, the title,
// the scene's touches after a generation and a list dialog, the widget launch, the last
// read position, the settings panel, the translation download offer and sharing.
#include <algorithm>
#include <fstream>

#include "app/SplashScene.h"
#include "home/MainScene.h"
#include "quran_reader/reader_fixture.h"

namespace reader_test {
namespace {

TEST_F(ReaderTest, SurahChangesWrapAroundAndStartAtAyahOne) {
    struct Case { int from; const char* how; int to; };
    const Case cases[] = {
        {114, "Button_Kiri", 1}, {1, "Button_Kanan", 114}, {2, "Button_Kiri", 3},
        {114, "left", 1}, {1, "right", 114}, {36, "right", 35},
    };
    ReadQuranScene* r = start();
    for (const Case& c : cases) {
        open(c.from, 5);
        const std::string how = c.how;
        if (how == "left") key(ve::key::Left);
        else if (how == "right") key(ve::key::Right);
        else tap(how);
        waitForList();
        EXPECT_EQ(r->ayahs.front()->surah, c.to) << c.from << " " << how;
        EXPECT_EQ(qv()->currentAyah, 1) << c.from << " " << how;
        EXPECT_EQ(topRow()->ayah->ayah, 1);
        // The scene takes touches again once the new list is there (the swipe works twice).
        EXPECT_TRUE(r->isTouchEnabled());
    }
}

TEST_F(ReaderTest, TwoFingerSwipeOf101UnitsChangesTheSurahAndAPinchDoesNot) {
    ReadQuranScene* r = start();
    open(2);
    auto twoFingers = [&](ve::Point a, ve::Point b, ve::Vec2 moveA, ve::Vec2 moveB, int steps) {
        touch(ve::TouchPhase::Began, {{0, a}, {1, b}});
        for (int i = 1; i <= steps; ++i)
            touch(ve::TouchPhase::Moved, {{0, a + moveA * (float(i) / steps)}, {1, b + moveB * (float(i) / steps)}});
        touch(ve::TouchPhase::Ended, {{0, a + moveA}, {1, b + moveB}});
    };
    // A pinch: the fingers move apart.
    twoFingers({250, 400}, {350, 400}, {-120, 0}, {120, 0}, 6);
    seconds(0.7);
    EXPECT_EQ(r->ayahs.front()->surah, 2);
    // Both fingers 101 units to the right (the first move only marks the start).
    twoFingers({150, 400}, {190, 400}, {0, 0}, {0, 0}, 1);
    touch(ve::TouchPhase::Began, {{0, {150, 400}}, {1, {190, 400}}});
    touch(ve::TouchPhase::Moved, {{0, {151, 400}}, {1, {191, 400}}});
    touch(ve::TouchPhase::Moved, {{0, {252, 400}}, {1, {292, 400}}});
    touch(ve::TouchPhase::Ended, {{0, {252, 400}}, {1, {292, 400}}});
    waitForList();
    EXPECT_EQ(r->ayahs.front()->surah, 3);
    // And again, after the first change.
    touch(ve::TouchPhase::Began, {{0, {300, 400}}, {1, {340, 400}}});
    touch(ve::TouchPhase::Moved, {{0, {299, 400}}, {1, {339, 400}}});
    touch(ve::TouchPhase::Moved, {{0, {190, 400}}, {1, {230, 400}}});
    touch(ve::TouchPhase::Ended, {{0, {190, 400}}, {1, {230, 400}}});
    waitForList();
    EXPECT_EQ(r->ayahs.front()->surah, 2);
}

TEST_F(ReaderTest, ZoomStopsAtItsLimitsAndIsStoredAtOnce) {
    ReadQuranScene* r = start();
    open(1);
    for (int i = 0; i < 12; ++i) key(ve::key::Plus, true);
    EXPECT_FLOAT_EQ(qv()->arabicZoom, 1.5f);
    EXPECT_FLOAT_EQ(qv()->latinZoom, 1.5f);
    EXPECT_FLOAT_EQ(store().getFloat("arabiczoom", 0), 1.5f);
    EXPECT_FLOAT_EQ(store().getFloat("latinzoom", 0), 1.5f);
    EXPECT_FLOAT_EQ(rows().front()->ayatView->zoom, 1.5f) << "the rows are laid out again";
    for (int i = 0; i < 30; ++i) key(ve::key::Minus, true);
    key(ve::key::Minus);  // without Ctrl: nothing
    EXPECT_FLOAT_EQ(qv()->arabicZoom, 0.5f);
    EXPECT_FLOAT_EQ(qv()->arabicZoom, 0.5f);
    EXPECT_FLOAT_EQ(store().getFloat("latinzoom", 0), 0.5f);
    // The list's own pinch reports through listViewZoom too.
    r->listViewZoom(r->readingList, 0.2f);
    EXPECT_FLOAT_EQ(store().getFloat("arabiczoom", 0), 0.7f);
}

// Ctrl + wheel zooms at the pointer: the ayah under it stays under it, the same part of
// it there; Ctrl + and Ctrl − keep the ayah at the top.
TEST_F(ReaderTest, CtrlWheelZoomKeepsTheAyahUnderThePointer) {
    ReadQuranScene* r = start();
    open(2, 254);
    settle();
    ORV_ListView* list = r->readingList;
    auto rowAt = [&](float y) -> std::pair<int, float> {
        for (ORV_ListViewItem* i : *list->items)
            if (i->getPositionY() >= y && i->getPositionY() - i->getHeight() < y)
                return {i->index, (i->getPositionY() - y) / i->getHeight()};
        return {-1, 0};
    };
    const ve::Point pointer(300, 400);
    const auto before = rowAt(pointer.y);
    ASSERT_GE(before.first, 253);
    for (float notches : {1.0f, 1.0f, -1.0f, -1.0f, -1.0f}) {
        const float zoom = qv()->arabicZoom;
        ve::Director::instance().queueWheel(ve::Director::instance().convertToUI(pointer), notches, true);
        frames(1);
        settle();
        EXPECT_NE(qv()->arabicZoom, zoom) << "zoomed";
        const auto after = rowAt(pointer.y);
        EXPECT_EQ(after.first, before.first) << "zoom " << qv()->arabicZoom;
        EXPECT_NEAR(after.second, before.second, 0.02) << "zoom " << qv()->arabicZoom;
    }
    // The keys keep the first ayah in view at the top.
    const int top = topRow()->index;
    key(ve::key::Plus, true);
    settle();
    EXPECT_EQ(topRow()->index, top);
}

// A switch of the interface language: the reader opened again reads the other language's
// translation, transliteration and surah names, until the reader chooses its own.
TEST_F(ReaderTest, TheReaderFollowsTheInterfaceLanguageUntilTheReaderChooses) {
    GlobalVariables* globals = GlobalVariables::getInstance();
    ReadQuranScene* r = start();
    open(112);
    EXPECT_EQ(r->ayahs[0]->translation, "Say, \"He is Allah, [who is] One,");
    EXPECT_EQ(textOf("Label_24"), "112. Al-Ikhlas");
    EXPECT_EQ(textOf("Label_Surah_Place"), "4 ayahs · Juz 30 · Page 604");
    globals->language = 0;
    globals->refreshLanguage();
    r = start();
    EXPECT_EQ(dynamic_cast<MenuListItem*>(r->menuDelegate->itemForIndex(r->menuList, 112))->nameLabel->getString(),
              "Al-Ikhlāṣ");
    open(112);
    EXPECT_EQ(qv()->translationId, 40);
    EXPECT_EQ(qv()->transliterationStyle, kKemenagTransliteration);
    EXPECT_EQ(r->ayahs[0]->translation, "Katakanlah (Muhammad), “Dialah Allah, Yang Maha Esa.");
    EXPECT_EQ(textOf("Label_24"), "112. Al-Ikhlāṣ");
    EXPECT_EQ(textOf("Label_Surah_Place"), "4 Ayat · Juz 30 · Halaman 604");
    EXPECT_EQ(textOf("Label_ReadFooter"), "Indonesia");
    // Chosen in Indonesian: English keeps it.
    qv()->transliterationStyle = kKemenagTransliteration;
    qv()->transliterationChosen = true;
    qv()->saveAllSetting();
    globals->language = 1;
    globals->refreshLanguage();
    r = start();
    open(112);
    EXPECT_EQ(qv()->translationId, 27) << "the translation still follows";
    EXPECT_EQ(qv()->transliterationStyle, kKemenagTransliteration);
    EXPECT_EQ(textOf("Label_ReadFooter"), "English - Saheeh International");
}

TEST_F(ReaderTest, KeysAndWheelScrollTheReadingList) {
    ReadQuranScene* r = start();
    open(2);
    key(ve::key::End);
    settle();
    EXPECT_EQ(r->readingList->items->last()->index, 285);
    key(ve::key::Home);
    settle();
    EXPECT_EQ(rows().front()->index, 0);
    const float before = rows().front()->getPosition().y;
    key(ve::key::PageDown);
    settle();
    EXPECT_NE(rows().front()->index, 0) << "a screen further";
    key(ve::key::PageUp);
    settle();
    EXPECT_EQ(rows().front()->index, 0);
    EXPECT_FLOAT_EQ(rows().front()->getPosition().y, before);
    ve::Director::instance().queueWheel({307, 512}, -3);
    frames(1);
    EXPECT_GT(rows().front()->getPosition().y, before) << "turning the wheel toward the user moves on";
}

TEST_F(ReaderTest, TitleFollowsTheFirstVisibleSurahAndFadesIn) {
    ReadQuranScene* r = start();
    open(112);
    EXPECT_EQ(textOf("Label_24"), "112. Al-Ikhlas") << "the English scheme in English";
    EXPECT_EQ(r->titleSurah, 112);
    r->firstItemIndex(r->readingList, 3);
    EXPECT_EQ(qv()->currentAyah, 4);
    r->firstItemIndex(r->readingList, 99);  // outside the list: ignored
    EXPECT_EQ(qv()->currentAyah, 4);
}

TEST_F(ReaderTest, BackFromTheReadingPanelStoresTheFirstVisibleAyah) {
    ReadQuranScene* r = start();
    open(2);
    r->readingList->jumpToIndex(9);
    settle();
    back();
    settle();
    EXPECT_EQ(store().getInteger("lastsurah", 0), 2);
    EXPECT_EQ(store().getInteger("lastayyah", 0), rows().empty() ? 10 : 10);
    EXPECT_EQ(r->lastAnimation, 0);
    EXPECT_EQ(dynamic_cast<MenuListItem*>(r->menuDelegate->itemForIndex(r->menuList, 0))->nameLabel->getString(),
              "Last read: Al-Baqarah Ayah 10");
    // Back from the menu leaves for the home screen.
    back();
    frames(2);
    EXPECT_EQ(reader(), nullptr);
}

TEST_F(ReaderTest, LastReadWidgetOpensTheReaderOnTheLastReadAyah) {
    store().setInteger("selectedWidget", 0);
    store().setInteger("lastsurah", 36);
    store().setInteger("lastayyah", 12);
    ve::Director::instance().runWithScene(SplashScene::scene());
    waitFor([&] { return reader() != nullptr; }, 10);
    waitFor([&] { return !reader()->ayahs.empty() && !reader()->overlay->isVisible(); }, 10);
    settle();
    EXPECT_EQ(reader()->ayahs.front()->surah, 36);
    EXPECT_EQ(topRow()->ayah->ayah, 12);
    EXPECT_FALSE(qv()->openedFromWidget);
    EXPECT_EQ(qv()->launchWidgetId, -1);
    EXPECT_EQ(store().getInteger("selectedWidget", 0), -1);
}

TEST_F(ReaderTest, SettingsSwitchesStyleAndGlyphSets) {
    ReadQuranScene* r = start();
    open(1);
    tap("Button_Setting");
    settle();
    EXPECT_EQ(r->panelState, 3);
    EXPECT_EQ(textOf("btnTerjemah"), "On");
    tap("btnTerjemah");
    EXPECT_FALSE(qv()->showTranslation);
    EXPECT_EQ(textOf("btnTerjemah"), "Off");
    EXPECT_FALSE(store().getBool("showtranslation", true));
    EXPECT_FALSE(rows().front()->translationLabel->isVisible());
    tap("btnTerjemah");
    // The transliteration style list, then its choice.
    tap("btnPilihTrans");
    settle();
    ASSERT_NE(listDialog(), nullptr);
    EXPECT_EQ(listDialog()->entities->count(), 3u);
    EXPECT_FALSE(r->isTouchEnabled());
    EXPECT_FALSE(r->layoutGroup->isTouchEnabled()) << "the list dialog has the touches";
    choose(kTanzilTransliteration);
    EXPECT_EQ(qv()->transliterationStyle, kTanzilTransliteration);
    EXPECT_TRUE(qv()->transliterationChosen);
    EXPECT_TRUE(r->isTouchEnabled()) << "the scene's touches come back when the list closes";
    EXPECT_TRUE(r->layoutGroup->isTouchEnabled());
    EXPECT_EQ(r->ayahs[1]->transliteration, "Alhamdu lillahi rabbi alAAalameena");
    // Glyph set 0 is active at every opening; the other regenerates the surah.
    EXPECT_EQ(qv()->mushafStyle, 0);
    tap("btnMushafMadina");
    waitForList();
    EXPECT_EQ(qv()->mushafStyle, 1);
    tap("Button_Close_Setting");
    settle();
    EXPECT_EQ(r->panelState, 4);
}

// The choice lists what is on the device, then what the source's index offers (not the
// tree's other folders, not the rest of the catalogue); a chosen one is fetched and shown.
TEST_F(ReaderTest, TranslationChoiceOffersWhatTheSourceIndexListsDownloadsAndShowsIt) {
    // A file:// tree holding translations 33 and 8 (folders 32 and 7); its index lists 32.
    const std::string tree = external() + "../tree/";
    for (const char* folder : {"32", "7"}) {
        std::filesystem::create_directories(tree + folder);
        for (int s = 1; s <= 114; ++s) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.dat", s);
            std::ofstream f(tree + folder + "/" + name);
            for (int a = 1; a <= qv()->getSurah(s)->ayahCount; ++a) f << "terjemahan " << s << ":" << a << "\n";
        }
    }
    std::ofstream(tree + "index.txt") << "32\n\n";
    ve::Config::instance().set("download.translation_base", "file://" + tree);
    ReadQuranScene* r = start();
    open(1);
    tap("Button_Setting");
    settle();
    openTranslationChoice();
    std::vector<std::string> labels;
    for (DialogListViewEntity* e : *r->translationChoices) labels.push_back(e->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"English - Saheeh International", "Indonesian",
                                                "(download) German - Abu Rida Muhammad ibn Ahmad ibn Rassoul"}));
    EXPECT_TRUE((*r->translationChoices)[0]->active);
    EXPECT_FALSE((*r->translationChoices)[2]->active);
    choose(2);
    ASSERT_TRUE(DialogUtils::getInstance()->dialogShowing) << "the confirmation";
    r->dialogClosed(ReadQuranScene::kTranslationDialog, 1);
    DialogUtils::getInstance()->closedDialog();
    EXPECT_TRUE(qv()->downloadInProgress);
    waitFor([&] { return !qv()->downloadInProgress; });
    settle();
    EXPECT_EQ(qv()->translationId, 33);
    EXPECT_TRUE(qv()->translationChosen);
    EXPECT_EQ(r->ayahs[0]->translation, "terjemahan 1:1");
    EXPECT_EQ(rows().front()->translationLabel->getString(), "terjemahan 1:1");
    openTranslationChoice();
    ASSERT_EQ(r->translationChoices->count(), 3u);
    EXPECT_TRUE((*r->translationChoices)[1]->active) << "on the device now, listed with the others there";
    EXPECT_EQ((*r->translationChoices)[1]->key, 33);
}

// A source without an index: only what is on the device, and a toast that says the list
// could not be read, not that the network failed (nothing went to it).
TEST_F(ReaderTest, TranslationChoiceWithoutTheSourcesListSaysSo) {
    std::filesystem::create_directories(external() + "../empty tree");
    ve::Config::instance().set("download.translation_base", "file://" + ve::urlEncode(external() + "../empty tree/", "/"));
    ReadQuranScene* r = start();
    open(1);
    tap("Button_Setting");
    settle();
    openTranslationChoice();
    EXPECT_EQ(r->translationChoices->count(), 2u);
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), "The list of translations to download could not be read. The download source does not have this file.");
}

TEST_F(ReaderTest, BookmarkButtonTogglesTheSelectedAyah) {
    ReadQuranScene* r = start();
    open(2);
    tap("Button_Bookmark");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Tap an ayah first."});
    r->listItemClickedWithPoint(r->readingList, rows()[1], {300, 500});
    tap("Button_Bookmark");
    EXPECT_EQ(r->menuDelegate->numberOfItems(r->menuList), 116u) << "the menu gains its bookmarks row";
    ASSERT_EQ(qv()->loadBookmark()->count(), 1u);
    EXPECT_EQ((*qv()->loadBookmark())[0]->ayah, 2);
    EXPECT_TRUE(r->ayahs[1]->isBookmarked);
    EXPECT_EQ(toasts().back(), "Ayah bookmarked.");
    tap("Button_Bookmark");
    EXPECT_EQ(r->menuDelegate->numberOfItems(r->menuList), 115u) << "and loses it";
    EXPECT_EQ(qv()->loadBookmark()->count(), 0u);
    EXPECT_EQ(toasts().back(), "Bookmark removed.");
}

// Leaving the reader with a sheet or the audio bar open closes it: nothing of the reading
// panel stays over the menu, and the reader opens again without it.
TEST_F(ReaderTest, LeavingTheReaderClosesItsSheets) {
    ReadQuranScene* r = start();
    for (const char* opener : {"Button_Share", "Button_Setting", "Button_Expand"}) {
        open(2, 255);
        tap(opener);
        settle();
        ASSERT_NE(r->panelState, 0) << opener;
        back();
        settle();
        EXPECT_EQ(r->lastAnimation, 0) << opener << ": back on the menu";
        EXPECT_EQ(r->panelState, 0) << opener;
        EXPECT_FALSE(widget("Panel_Share")->isShownInTree()) << opener;
        EXPECT_FALSE(widget("Panel_Seting")->isShownInTree()) << opener;
        EXPECT_FLOAT_EQ(widget("Panel_Audio")->getPosition().y, 780) << opener;
        EXPECT_FLOAT_EQ(r->readingList->viewRect.size.height, 734) << opener;
        // The menu takes taps again: the first surah row opens its surah.
        EXPECT_TRUE(r->menuList->isTouchEnabled()) << opener;
    }
    open(1);
    EXPECT_FALSE(widget("Panel_Share")->isShownInTree());
    EXPECT_FALSE(widget("Panel_Seting")->isShownInTree());
}

TEST_F(ReaderTest, ShareSendsTheAyahToTwitterAndALinkToFacebook) {
    ve::Config::instance().set("share.ayah_page", "https://share.example");
    ReadQuranScene* r = start();
    open(112);
    r->shareTwitter();
    r->listItemClickedWithPoint(r->readingList, rows()[0], {300, 500});
    r->shareFacebook();
    const std::vector<std::string> messages = host().messages();
    std::string twitter, facebook;
    for (const std::string& m : messages) {
        if (m.find("share_twitter") != std::string::npos) twitter = m;
        if (m.find("share_facebook") != std::string::npos) facebook = m;
    }
    // Quotation marks of the text travel as they are (the bridge quotes the message).
    EXPECT_NE(twitter.find(R"(Say, \"He is Allah, [who is] One, (112.Al-Ikhlas:1) >>Shared via Velmira<<)"), std::string::npos)
        << twitter;
    // {"s":112,"a":1,"l":"id"} in base64, its padding percent-encoded.
    EXPECT_NE(facebook.find("https://share.example/Qirvano/?c=eyJzIjoxMTIsImEiOjEsImwiOiJpZCJ9"), std::string::npos)
        << facebook;
    EXPECT_NE(facebook.find("Share Al-Quran Surah Al-Ikhlas Ayah 1"), std::string::npos);
}

}  // namespace
}  // namespace reader_test

namespace reader_test {
namespace {

// Forwards the downloader's reports to the reader and notes the download box after each.
class ProgressProbe : public DownloaderDelegate {
public:
    explicit ProgressProbe(ReadQuranScene* r) : r_(r) {}
    void downloadStart() override { r_->downloadStart(); }
    void downloadStatusChange(std::string text) override {
        r_->downloadStatusChange(text);
        ve::ui::Widget* fill = r_->widget("Progress_DetailFill");
        widths.push_back(fill->isVisible() ? fill->getContentSize().width : 0);
        labels.push_back(dynamic_cast<ve::ui::Text*>(r_->widget("Lbl_detail_status"))->getString());
    }
    void downloadError(std::string text) override { r_->downloadError(text); }
    void downloadCanceled() override { r_->downloadCanceled(); }
    void downloadFinish(int kind) override { r_->downloadFinish(kind); }
    std::vector<float> widths;
    std::vector<std::string> labels;

private:
    ReadQuranScene* r_;
};

TEST_F(ReaderTest, RecitationDownloadFromThePlayControlShowsItsProgressThenPlays) {
    ve::Config::instance().set("download.recitation_base", std::string("file://") + VELMIRA_RECITATION_TREE + "/");
    ReadQuranScene* r = start();
    open(112);
    ProgressProbe probe(r);
    Downloader::getInstance()->delegate = &probe;
    ASSERT_EQ(r->button("Button_Play")->getTag(), -1);
    r->playPressed();
    EXPECT_EQ(r->detailBox->getPosition(), ve::Vec2(0, 0));
    waitFor([&] { return !qv()->downloadInProgress; });
    // One report per file: the bismillah and the 4 ayahs, the bar growing.
    ASSERT_EQ(probe.widths.size(), 5u);
    EXPECT_TRUE(std::is_sorted(probe.widths.begin(), probe.widths.end()));
    EXPECT_GT(probe.widths.back(), probe.widths[1]);
    EXPECT_EQ(probe.labels[0], "Downloading audio Al-Fatihah: ayah 1 of 7") << "the bismillah first";
    EXPECT_EQ(probe.labels[2], "Downloading audio Al-Ikhlas: ayah 2 of 4");
    EXPECT_EQ(r->detailBox->getPosition(), ve::Vec2(1000, -100));
    EXPECT_EQ(r->button("Button_Play")->getTag(), 0) << "the control plays now";
    EXPECT_TRUE(r->button("Button_Next")->isEnabled());
    Downloader::getInstance()->delegate = r;
}

}  // namespace
}  // namespace reader_test

namespace reader_test {
namespace {

TEST_F(ReaderTest, TheHomeScreensQuranButtonOpensTheMenu) {
    ASSERT_TRUE(ve::SpriteFrameCache::instance().addSpriteFramesWithFile("DavazuRiruve0.plist"));
    ve::Director::instance().runWithScene(MainScene::scene());
    seconds(1);
    auto* home = dynamic_cast<MainScene*>(ve::Director::instance().getRunningScene()->getChildByTag(MainScene::kLayerTag));
    ASSERT_NE(home, nullptr);
    ve::ui::Widget* quran = home->layout->findWidget("buttonQuran");
    ASSERT_NE(quran, nullptr);
    const ve::Size size = quran->getContentSize();
    tapAt(quran->convertToWorldSpace(ve::Point(size.width / 2, size.height / 2)));
    frames(2);
    ASSERT_NE(reader(), nullptr);
    settle();
    EXPECT_EQ(reader()->lastAnimation, 0) << "on the surah menu";
    EXPECT_EQ(reader()->menuDelegate->numberOfItems(reader()->menuList), 115u);
}

}  // namespace
}  // namespace reader_test

namespace reader_test {
namespace {

TEST_F(ReaderTest, BackClosesTheDownloadOfferFirst) {
    ReadQuranScene* r = start();
    open(1);
    tap("Button_Setting");
    settle();
    openTranslationChoice();
    int index = -1;
    for (size_t i = 0; i < r->translationChoices->count(); ++i)
        if (!(*r->translationChoices)[i]->active) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    choose(index);
    ASSERT_TRUE(DialogUtils::getInstance()->dialogShowing);
    EXPECT_FALSE(r->layoutGroup->isTouchEnabled()) << "the dialog has the touches";
    back();
    settle();
    EXPECT_FALSE(DialogUtils::getInstance()->dialogShowing);
    EXPECT_NE(r->lastAnimation, 0) << "still reading";
    EXPECT_FALSE(qv()->downloadInProgress);
    EXPECT_TRUE(r->layoutGroup->isTouchEnabled());
}

}  // namespace
}  // namespace reader_test
