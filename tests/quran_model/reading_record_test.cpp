// The reading record toward a khatam: pages complete once all their ayahs are read, the
// progress, the three plans' portions and targets across days, the streak, the reset,
// and the record kept through a killed process.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "quran/MushafNavigation.h"
#include "quran/ReadingRecord.h"
#include "support/temp_dir.h"

namespace {

constexpr int kDay = 20821;  // 2027-01-03

// Every ayah of the pages, read on `day`.
void readPages(ReadingRecord& r, int from, int to, int day) {
    for (int p = from; p <= to; ++p) {
        AyahRef a = mushaf::pageStart(p);
        const AyahRef last = mushaf::pageEnd(p);
        for (;;) {
            r.markRead(a, day);
            if (a == last) break;
            a = a.ayah < quran_tables::kAyahCounts[a.surah - 1] ? AyahRef{a.surah, a.ayah + 1} : AyahRef{a.surah + 1, 1};
        }
    }
}

class ReadingRecordTest : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    const std::string store = dir.file("reading-record.txt");
};

TEST_F(ReadingRecordTest, APageIsReadOnceEveryAyahOfItIs) {
    ReadingRecord r(store);
    EXPECT_EQ(r.pagesRead(), 0);
    // Page 2 is 2:1–2:5: four ayahs leave it unread, the fifth completes it.
    for (int a = 1; a <= 4; ++a) EXPECT_FALSE(r.markRead({2, a}, kDay));
    EXPECT_FALSE(r.isPageRead(2));
    EXPECT_TRUE(r.markRead({2, 5}, kDay));
    EXPECT_FALSE(r.markRead({2, 5}, kDay)) << "read twice counts once";
    EXPECT_TRUE(r.isPageRead(2));
    EXPECT_EQ(r.pagesRead(), 1);
    EXPECT_FALSE(r.markRead({115, 1}, kDay));
    EXPECT_FALSE(r.markRead({1, 8}, kDay));
    readPages(r, 1, 21, kDay);
    EXPECT_EQ(r.pagesRead(), 21);
    EXPECT_EQ(r.juzRead(), 1);
    EXPECT_EQ(r.percent(), 3);
    readPages(r, 22, 604, kDay);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.juzRead(), 30);
    EXPECT_EQ(r.percent(), 100);
}

TEST_F(ReadingRecordTest, ThirtyDayPlanSpreadsWhatIsLeftOverTheDaysLeft) {
    ReadingRecord r(store);
    r.choosePlan(ReadingRecord::kThirtyDays, kDay);
    EXPECT_EQ(r.planEndDay(), kDay + 29);
    ReadingRecord::Today t = r.todayOn(kDay);
    EXPECT_EQ(t.fromPage, 1);
    EXPECT_EQ(t.toPage, 21);  // 604 pages over 30 days: 21 a day, rounded up
    EXPECT_EQ(t.target, 21);
    EXPECT_FALSE(t.met);
    readPages(r, 1, 20, kDay);
    EXPECT_FALSE(r.todayOn(kDay).met);
    EXPECT_EQ(r.streakOn(kDay), 0);
    readPages(r, 21, 25, kDay);  // a little more than asked
    t = r.todayOn(kDay);
    EXPECT_TRUE(t.met);
    EXPECT_EQ(t.read, 25);
    EXPECT_EQ(t.toPage, 21) << "the day's portion stays as it was set";
    EXPECT_EQ(r.streakOn(kDay), 1);

    // The next day: 579 pages left over 29 days.
    t = r.todayOn(kDay + 1);
    EXPECT_EQ(t.fromPage, 26);
    EXPECT_EQ(t.target, 20);
    EXPECT_EQ(t.toPage, 45);
    EXPECT_EQ(t.read, 0);
    EXPECT_EQ(r.streakOn(kDay + 1), 1) << "yesterday's streak holds until today ends";
    readPages(r, 26, 45, kDay + 1);
    EXPECT_TRUE(r.todayOn(kDay + 1).met);
    EXPECT_EQ(r.streakOn(kDay + 1), 2);
    // A day missed breaks the streak; the missed pages spread over the days left.
    EXPECT_EQ(r.streakOn(kDay + 3), 0);
    t = r.todayOn(kDay + 3);
    EXPECT_EQ(t.fromPage, 46);
    EXPECT_EQ(t.target, (604 - 45 + 26) / 27);  // 559 pages, 27 days left
    readPages(r, 46, 46 + t.target - 1, kDay + 3);
    EXPECT_EQ(r.streakOn(kDay + 3), 1);
    // Past the end date the rest is the day's portion.
    t = r.todayOn(kDay + 40);
    EXPECT_EQ(t.target, 604 - r.pagesRead());
    EXPECT_EQ(t.toPage, 604);
}

TEST_F(ReadingRecordTest, JuzADayAndAnEndDate) {
    ReadingRecord r(store);
    r.choosePlan(ReadingRecord::kJuzADay, kDay);
    ReadingRecord::Today t = r.todayOn(kDay);
    EXPECT_EQ(t.fromPage, 1);
    EXPECT_EQ(t.toPage, mushaf::juzLastPage(1));
    readPages(r, 1, mushaf::juzLastPage(1), kDay);
    EXPECT_TRUE(r.todayOn(kDay).met);
    t = r.todayOn(kDay + 1);
    EXPECT_EQ(t.fromPage, mushaf::juzFirstPage(2));
    EXPECT_EQ(t.toPage, mushaf::juzLastPage(2));
    EXPECT_EQ(t.target, mushaf::juzLastPage(2) - mushaf::juzFirstPage(2) + 1);

    // Ten days from tomorrow, tomorrow's pages read so far counting toward the day.
    readPages(r, 22, 24, kDay + 1);
    r.choosePlan(ReadingRecord::kUntilDate, kDay + 1, kDay + 10);
    EXPECT_EQ(r.planEndDay(), kDay + 10);
    t = r.todayOn(kDay + 1);
    EXPECT_EQ(t.read, 3);
    EXPECT_EQ(t.target, (604 - 21 + 9) / 10);  // 583 pages over 10 days, rounded up
    EXPECT_EQ(t.fromPage, 25);
    EXPECT_EQ(t.toPage, 25 + t.target - 3 - 1);
    // An end date before the start is the start itself.
    r.choosePlan(ReadingRecord::kUntilDate, kDay + 1, kDay - 5);
    EXPECT_EQ(r.planEndDay(), kDay + 1);
    // Without a plan there is no portion; a page read is the day's reading.
    r.choosePlan(ReadingRecord::kNoPlan, kDay + 1);
    t = r.todayOn(kDay + 1);
    EXPECT_EQ(t.fromPage, 0);
    EXPECT_TRUE(t.met);
}

TEST_F(ReadingRecordTest, ResetClearsOnlyWhenAskedAndKeepsThePlan) {
    ReadingRecord r(store);
    r.choosePlan(ReadingRecord::kThirtyDays, kDay);
    readPages(r, 1, 30, kDay);
    ReadingRecord again(store);
    EXPECT_EQ(again.pagesRead(), 30) << "a second start reads the record";
    again.reset(kDay + 5);
    EXPECT_EQ(again.pagesRead(), 0);
    EXPECT_EQ(again.streakOn(kDay + 5), 0);
    EXPECT_EQ(again.plan(), ReadingRecord::kThirtyDays);
    EXPECT_EQ(again.planEndDay(), kDay + 5 + 29);
    EXPECT_EQ(again.todayOn(kDay + 5).target, 21);
    EXPECT_EQ(ReadingRecord(store).pagesRead(), 0);
}

TEST_F(ReadingRecordTest, TheRecordSurvivesAKilledProcess) {
    const std::string path = dir.file("killed.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ReadingRecord r(path);
        r.choosePlan(ReadingRecord::kJuzADay, kDay);
        readPages(r, 1, 7, kDay);
        r.markRead({2, 49}, kDay);  // one ayah of page 8
        raise(SIGKILL);             // no destructor, no close
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ReadingRecord r(path);
    EXPECT_EQ(r.pagesRead(), 7);
    EXPECT_TRUE(r.isRead({2, 49}));
    EXPECT_FALSE(r.isRead({2, 50}));
    EXPECT_EQ(r.plan(), ReadingRecord::kJuzADay);
    const ReadingRecord::Today t = r.todayOn(kDay);
    EXPECT_EQ(t.read, 7);
    EXPECT_EQ(t.fromPage, 1);
    EXPECT_EQ(r.streakOn(kDay), 0);
    // A line cut short by the kill, and a foreign one, are passed over.
    std::ofstream(path, std::ios::app) << "read 2 5\nnonsense\nread 2 5";
    EXPECT_EQ(ReadingRecord(path).pagesRead(), 7);
}

TEST(ReadingRecordDays, DatesRoundTrip) {
    EXPECT_EQ(ReadingRecord::dateText(kDay), "2027-01-03");
    EXPECT_EQ(ReadingRecord::parseDate("2027-01-03"), kDay);
    EXPECT_EQ(ReadingRecord::parseDate("2024-02-29"), ReadingRecord::parseDate("2024-03-01") - 1);
    for (const char* bad : {"", "2027-02-30", "2027-13-01", "27-01-03", "2027-01-03x", "yesterday"})
        EXPECT_EQ(ReadingRecord::parseDate(bad), -1) << bad;
}

}  // namespace
