#pragma once
// The reading record toward a khatam: which ayahs of the mushaf were read (a page is
// read once all its ayahs are), the day's reading, the streak of days and the plan
// with today's portion. Every change is one line appended to a journal in the writable
// folder ("read S A DAY", "plan P DAY END", "reset DAY"), written as it happens, so a
// killed program loses nothing; loading replays it. Only reset() clears the record
// (the journal then starts again with that line).
//
// Days are local calendar days numbered from 1970-01-01 (dayOf). The day's portion is
// fixed when a day is first seen (or the plan changes): the next unread pages from the
// first unread one, as many as the plan asks of that day.
#include <bitset>
#include <cstdint>
#include <string>

#include "quran/MushafPages.h"
#include "quran/QuranEntities.h"
#include "quran/QuranTables.h"

class ReadingRecord {
public:
    enum Plan { kNoPlan = 0, kThirtyDays = 1, kJuzADay = 2, kUntilDate = 3 };
    static constexpr int kThirtyDayPlanDays = 30;

    // The process's record in the process's store.
    static constexpr const char* kJournalName = "reading-record.txt";

    // The process's record, in the writable folder.
    static ReadingRecord& instance();
    explicit ReadingRecord(std::string journalPath);
    ~ReadingRecord();
    ReadingRecord(const ReadingRecord&) = delete;
    ReadingRecord& operator=(const ReadingRecord&) = delete;
    // Reads the record again from the journal.
    void load();

    // The local day of an instant, and of now on the engine's clock.
    static int dayOf(int64_t epochSeconds);
    static int today();
    // "YYYY-MM-DD" of a day number, and back (-1 when the text is not a date).
    static std::string dateText(int day);
    static int parseDate(const std::string& text);

    // An ayah was read on `day`. Returns true when it completed a page (recorded, the day
    // and the streak updated and everything stored); an ayah read before changes nothing.
    bool markRead(AyahRef ayah, int day);
    bool isRead(AyahRef ayah) const;
    bool isPageRead(int page) const;

    // Progress toward the khatam.
    int pagesRead() const;
    int juzRead() const;  // juz whose every page is read
    int percent() const;  // of the 604 pages, rounded down (100 only when every page is read)
    bool complete() const { return pagesRead() == kMushafPageCount; }

    // The plan: chosen on `day` (a custom one ends on `endDay`, itself included).
    void choosePlan(Plan plan, int day, int endDay = -1);
    Plan plan() const { return plan_; }
    int planEndDay() const { return endDay_; }  // -1 for the juz-a-day plan and without a plan

    // Today's portion (pages fromPage..toPage, `target` of them unread when the day
    // began) and what was read of it; call with the day that is now.
    struct Today {
        int fromPage = 0, toPage = 0;  // 0 without a plan or with nothing left
        int target = 0;                // pages the plan asks of the day
        int read = 0;                  // pages completed on the day
        bool met = false;              // read >= target (a day with no target counts as met)
    };
    Today todayOn(int day);
    // Consecutive days, up to `day`, on which the day's target was met (without a plan: a
    // page was read); a missed day before yesterday breaks it.
    int streakOn(int day) const;

    // Clears the pages, the day and the streak; the plan starts again on `day`.
    void reset(int day);

private:
    static constexpr int kAyahTotal = quran_tables::kAyahTotal;
    static int ayahIndex(AyahRef ayah);  // 0..6235, -1 outside the Quran
    void rollTo(int day);                // the day's portion once per day
    void computePortion();
    void append(const std::string& line);  // to the journal, unless it is being replayed

    std::string path_;
    int fd_ = -1;  // the journal, open for appending once written to
    bool replaying_ = false;
    std::bitset<kAyahTotal> ayahs_;
    std::bitset<kMushafPageCount> pages_;
    Plan plan_ = kNoPlan;
    int startDay_ = -1, endDay_ = -1;
    int day_ = -1;  // the day the portion belongs to
    Today portion_;
    int streak_ = 0, streakDay_ = -1;  // the streak as of streakDay_ (the last day it grew)
};
