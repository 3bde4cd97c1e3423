#include "quran/ReadingRecord.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/time_zone.h"
#include "quran/MushafNavigation.h"

namespace {

// The first ayah index of each surah, and each page's first and last ayah index.
struct Index {
    std::array<int, quran_tables::kSurahCount> surahStart{};
    std::array<int, kMushafPageCount> pageFirst{}, pageLast{};
    Index() {
        int at = 0;
        for (int s = 0; s < quran_tables::kSurahCount; ++s) {
            surahStart[s] = at;
            at += quran_tables::kAyahCounts[s];
        }
        for (int p = 1; p <= kMushafPageCount; ++p) {
            const AyahRef a = mushaf::pageStart(p), b = mushaf::pageEnd(p);
            pageFirst[p - 1] = surahStart[a.surah - 1] + a.ayah - 1;
            pageLast[p - 1] = surahStart[b.surah - 1] + b.ayah - 1;
        }
    }
};
const Index& index() {
    static const Index i;
    return i;
}

}  // namespace

ReadingRecord& ReadingRecord::instance() {
    // Read again whenever the writable folder is another one (a test's fresh folder).
    static std::unique_ptr<ReadingRecord> record;
    const std::string path = ve::FileUtils::instance().writablePath() + kJournalName;
    if (!record || record->path_ != path) record = std::make_unique<ReadingRecord>(path);
    return *record;
}

ReadingRecord::ReadingRecord(std::string journalPath) : path_(std::move(journalPath)) { load(); }

ReadingRecord::~ReadingRecord() {
    if (fd_ >= 0) ::close(fd_);
}

int ReadingRecord::dayOf(int64_t epochSeconds) {
    const std::tm t = ve::Clock::localTime(epochSeconds);
    return static_cast<int>(ve::daysFromCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1), static_cast<unsigned>(t.tm_mday)));
}

int ReadingRecord::today() { return dayOf(ve::Clock::instance().nowSeconds()); }

std::string ReadingRecord::dateText(int day) {
    int64_t y;
    unsigned m, d;
    ve::civilFromDays(day, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(y), m, d);
    return text;
}

int ReadingRecord::parseDate(const std::string& text) {
    int y = 0;
    unsigned m = 0, d = 0;
    char end = 0;
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &end) != 3) return -1;
    if (m < 1 || m > 12 || d < 1 || d > 31) return -1;
    const int day = static_cast<int>(ve::daysFromCivil(y, m, d));
    return dateText(day) == text ? day : -1;  // 2027-02-30 is not a day
}

int ReadingRecord::ayahIndex(AyahRef a) {
    if (a.surah < 1 || a.surah > quran_tables::kSurahCount || a.ayah < 1 || a.ayah > quran_tables::kAyahCounts[a.surah - 1])
        return -1;
    return index().surahStart[a.surah - 1] + a.ayah - 1;
}

void ReadingRecord::load() {
    ayahs_.reset();
    pages_.reset();
    plan_ = kNoPlan;
    startDay_ = endDay_ = day_ = streakDay_ = -1;
    portion_ = {};
    streak_ = 0;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // The journal is replayed line by line; a line cut short by a kill, or one that
    // does not read, is passed over.
    std::ifstream in(path_);
    replaying_ = true;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string what;
        int a = 0, b = 0, c = 0;
        words >> what >> a;
        if (!words) continue;
        if (what == "reset") {
            reset(a);
            continue;
        }
        if (!(words >> b >> c)) continue;
        if (what == "read") markRead({a, b}, c);
        else if (what == "plan" && a >= kNoPlan && a <= kUntilDate) choosePlan(static_cast<Plan>(a), b, c);
    }
    replaying_ = false;
}

void ReadingRecord::append(const std::string& line) {
    if (replaying_) return;
    if (fd_ < 0) fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // One write of a whole line: the kernel keeps it when the process is killed.
    if (fd_ < 0 || ::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        ve::logError("The reading record cannot be written to %s", path_.c_str());
}

bool ReadingRecord::isRead(AyahRef a) const {
    const int i = ayahIndex(a);
    return i >= 0 && ayahs_.test(static_cast<std::size_t>(i));
}

bool ReadingRecord::isPageRead(int page) const {
    return page >= 1 && page <= kMushafPageCount && pages_.test(static_cast<std::size_t>(page - 1));
}

int ReadingRecord::pagesRead() const { return static_cast<int>(pages_.count()); }

int ReadingRecord::juzRead() const {
    int n = 0;
    for (int j = 1; j <= mushaf::kJuzCount; ++j) {
        bool all = true;
        for (int p = mushaf::juzFirstPage(j); all && p <= mushaf::juzLastPage(j); ++p) all = isPageRead(p);
        n += all;
    }
    return n;
}

int ReadingRecord::percent() const { return pagesRead() * 100 / kMushafPageCount; }

bool ReadingRecord::markRead(AyahRef a, int day) {
    const int i = ayahIndex(a);
    if (i < 0 || ayahs_.test(static_cast<std::size_t>(i))) return false;
    rollTo(day);
    ayahs_.set(static_cast<std::size_t>(i));
    const int p = mushaf::pageOf(a) - 1;
    bool pageDone = true;
    for (int k = index().pageFirst[p]; pageDone && k <= index().pageLast[p]; ++k) pageDone = ayahs_.test(k);
    append("read " + std::to_string(a.surah) + " " + std::to_string(a.ayah) + " " + std::to_string(day) + "\n");
    if (pageDone) {
        pages_.set(static_cast<std::size_t>(p));
        ++portion_.read;
        portion_.met = portion_.read >= portion_.target;
        if (portion_.met && streakDay_ != day) {
            streak_ = streakDay_ == day - 1 ? streak_ + 1 : 1;
            streakDay_ = day;
        }
    }
    return pageDone;
}

void ReadingRecord::choosePlan(Plan plan, int day, int endDay) {
    plan_ = plan;
    startDay_ = day;
    endDay_ = plan == kThirtyDays ? day + kThirtyDayPlanDays - 1 : plan == kUntilDate ? std::max(day, endDay) : -1;
    if (plan == kNoPlan) startDay_ = -1;
    rollTo(day);
    computePortion();  // the day's portion under the new plan; the pages read today stay counted
    append("plan " + std::to_string(plan) + " " + std::to_string(day) + " " + std::to_string(endDay) + "\n");
}

ReadingRecord::Today ReadingRecord::todayOn(int day) {
    rollTo(day);
    Today t = portion_;
    t.met = t.read >= t.target && (t.target > 0 || plan_ == kNoPlan || complete());
    return t;
}

int ReadingRecord::streakOn(int day) const { return streakDay_ >= day - 1 && streakDay_ <= day ? streak_ : 0; }

void ReadingRecord::reset(int day) {
    const Plan plan = plan_;
    const int endDay = endDay_;
    ayahs_.reset();
    pages_.reset();
    streak_ = 0;
    streakDay_ = -1;
    day_ = -1;
    portion_ = {};
    if (!replaying_) {
        // The journal starts afresh with the plan: written aside, then put in place.
        const std::string fresh = path_ + ".new";
        {
            std::ofstream out(fresh, std::ios::trunc);
            out << "reset " << day << "\n";
        }
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (std::rename(fresh.c_str(), path_.c_str()) != 0)
            ve::logError("The reading record cannot be written to %s", path_.c_str());
    }
    plan_ = kNoPlan;
    if (plan != kNoPlan) choosePlan(plan, day, endDay);
    else rollTo(day);
}

void ReadingRecord::rollTo(int day) {
    if (day == day_) return;
    day_ = day;
    portion_.read = 0;
    computePortion();
}

void ReadingRecord::computePortion() {
    const int read = portion_.read;
    portion_ = {};
    portion_.read = read;
    int first = 1;
    while (first <= kMushafPageCount && isPageRead(first)) ++first;
    if (plan_ == kNoPlan || first > kMushafPageCount) return;
    // The pages already read today count toward the day's portion.
    int last = first;
    if (plan_ == kJuzADay) {
        last = mushaf::juzLastPage(mushaf::juzOf(mushaf::pageStart(first)));
    } else {
        const int daysLeft = std::max(1, endDay_ - day_ + 1);
        const int unread = kMushafPageCount - pagesRead();
        const int want = std::max(1, (unread + read + daysLeft - 1) / daysLeft - read);
        for (int n = 0, p = first; p <= kMushafPageCount && n < want; ++p)
            if (!isPageRead(p)) {
                ++n;
                last = p;
            }
    }
    portion_.fromPage = first;
    portion_.toPage = last;
    for (int p = first; p <= last; ++p) portion_.target += !isPageRead(p);
    portion_.target += read;
    portion_.met = portion_.read >= portion_.target;
}

