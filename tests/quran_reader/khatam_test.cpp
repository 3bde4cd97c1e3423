// The reading record in the reader: ayahs that stay in view are read, those flung past
// are not; the menu footer shows the progress and, with a plan, today's portion; the
// plan and the reset are chosen from the footer.
#include "quran/ReadingRecord.h"
#include "quran_reader/reader_fixture.h"

namespace reader_test {
namespace {

TEST_F(ReaderTest, AyahsShownAMomentAreReadAndThoseFlungPastAreNot) {
    ReadQuranScene* r = start();
    ReadingRecord& record = ReadingRecord::instance();
    open(2);
    // Flung past: each row in view for one frame.
    for (int i = 10; i < 140; i += 5) {
        r->readingList->jumpToIndex(i);
        frames(1);
    }
    for (int a = 11; a < 140; ++a) EXPECT_FALSE(record.isRead({2, a})) << a;
    // Stopped at 2:142 for two seconds: the rows in view are read, page 22 is not yet.
    r->readingList->jumpToIndex(141);
    seconds(2);
    EXPECT_TRUE(record.isRead({2, 142}));
    EXPECT_FALSE(record.isRead({2, 141}));
    EXPECT_FALSE(record.isPageRead(22));
    // Reading on through page 22 (2:142–2:145) completes it.
    for (int i = 142; i <= 146; ++i) {
        r->readingList->jumpToIndex(i);
        seconds(2);
    }
    EXPECT_TRUE(record.isPageRead(22));
    back();
    settle();
    EXPECT_NE(textOf("Label_MenuFooter").find("Khatam: 1/604 pages"), std::string::npos) << textOf("Label_MenuFooter");
    EXPECT_NE(textOf("Label_MenuFooter").find("Tap here to choose a khatam plan"), std::string::npos);
}

TEST_F(ReaderTest, FooterChoosesThePlanShowsTodayAndResetsOnRequest) {
    for (int language : {1, 0}) {
        store().setInteger("language", language);
        GlobalVariables::getInstance()->loadSetting();
        qv()->loadAllSetting();
        ReadQuranScene* r = start();
        tap("Panel_MenuFooter");
        ASSERT_NE(listDialog(), nullptr);
        choose(ReadingRecord::kThirtyDays);
        EXPECT_EQ(ReadingRecord::instance().plan(), ReadingRecord::kThirtyDays);
        const std::string footer = textOf("Label_MenuFooter");
        EXPECT_NE(footer.find(language == 1 ? "Today: pages 1–21 · 0 of 21 read" : "Hari ini: hal. 1–21 · 0 dari 21 dibaca"),
                  std::string::npos)
            << footer;
        // An end date from its own list.
        r->showKhatamChoices();
        choose(ReadingRecord::kUntilDate);
        frames(2);
        ASSERT_NE(listDialog(), nullptr);
        choose(0);  // a week
        EXPECT_EQ(ReadingRecord::instance().plan(), ReadingRecord::kUntilDate);
        EXPECT_EQ(ReadingRecord::instance().planEndDay(), ReadingRecord::today() + 6);
        EXPECT_NE(textOf("Label_MenuFooter").find("1–87"), std::string::npos) << textOf("Label_MenuFooter");
        // Reset asks first; No keeps the record.
        ReadingRecord::instance().markRead({1, 1}, ReadingRecord::today());
        r->showKhatamChoices();
        choose(r->kKhatamResetEntry);
        ASSERT_TRUE(DialogUtils::getInstance()->dialogShowing);
        r->dialogClosed(ReadQuranScene::kKhatamResetDialog, 2);
        EXPECT_TRUE(ReadingRecord::instance().isRead({1, 1}));
        r->dialogClosed(ReadQuranScene::kKhatamResetDialog, 1);
        EXPECT_FALSE(ReadingRecord::instance().isRead({1, 1}));
        DialogUtils::getInstance()->closedDialog();
        settle();
        ReadingRecord::instance().choosePlan(ReadingRecord::kNoPlan, ReadingRecord::today());
    }
}

}  // namespace
}  // namespace reader_test
