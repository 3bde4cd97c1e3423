#include "calendar/HijriCalendar.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>
#include <vector>

#include "calendar/HijriCriteria.h"
#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "engine/services/file_utils.h"
#include "prayer/Astronomy.h"

namespace velmira {

namespace astro = astronomy;

namespace {

constexpr double kAbsDayEpochJd = 1721424.5;  // 0h UT of absolute day 0
constexpr int kTableDayToAbsDay = 678575;  // the table counts Julian Day Numbers less 2400000

int tabularStart(int year, int month) {
    IslamicDate d(0);
    d.year = year;
    d.month = month;
    d.day = 1;
    return d.getAbsDate();
}

// The Umm al-Qura table of the generated resources: the 1st of every month from 1356 to
// 1500 and the day after the last (1 Muharram 1501), as absolute days.
class UmmAlQuraTable {
public:
    static const UmmAlQuraTable& instance() {
        static const UmmAlQuraTable table;
        return table;
    }
    std::optional<int> start(int year, int month) const {
        int i = (year - kFirstYear) * 12 + (month - 1);
        if (i < 0 || i >= static_cast<int>(starts_.size())) return std::nullopt;
        return starts_[i];
    }

    static constexpr int kFirstYear = 1356;

private:
    static constexpr const char* kResource = "hijri/ummalqura.txt";
    UmmAlQuraTable() {
        auto text = ve::FileUtils::instance().getString(kResource);
        if (!text) {
            ve::logWarning("%s is missing: the Umm al-Qura calendar follows its rule everywhere", kResource);
            return;
        }
        std::istringstream in(*text);
        std::string line;
        int expectYear = kFirstYear, expectMonth = 1;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            int y = 0, m = 0, day = 0;
            std::istringstream fields(line);
            if (!(fields >> y >> m >> day) || y != expectYear || m != expectMonth) {
                ve::logWarning("%s: unexpected line \"%s\": the table is not used", kResource, line.c_str());
                starts_.clear();
                return;
            }
            starts_.push_back(day + kTableDayToAbsDay);
            if (++expectMonth > 12) expectMonth = 1, ++expectYear;
        }
    }
    std::vector<int> starts_;
};

// Month starts already computed, by calendar and territory, kept for the process and in
// a file of the writable folder, so that a later start does not compute them again. The
// file's first line names the program's version: another version's file is dropped.
class StartCache {
public:
    static StartCache& instance() {
        static StartCache cache;
        return cache;
    }
    std::optional<int> find(const std::string& key, int year, int month) {
        std::lock_guard<std::mutex> lock(mutex_);
        load();
        auto it = starts_.find({key, year, month});
        if (it == starts_.end()) return std::nullopt;
        return it->second;
    }
    void add(const std::string& key, int year, int month, int start) {
        std::lock_guard<std::mutex> lock(mutex_);
        load();
        starts_[{key, year, month}] = start;
        if (path_.empty()) return;
        bool fresh = !ve::FileUtils::instance().isFileExist(path_) || !fileCurrent_;
        std::FILE* f = std::fopen(path_.c_str(), fresh ? "w" : "a");
        if (!f) return;
        if (fresh) std::fprintf(f, "%s\n", header().c_str());
        std::fprintf(f, "%s %d %d %d\n", key.c_str(), year, month, start);
        std::fclose(f);
        fileCurrent_ = true;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        starts_.clear();
        loadedFrom_ = "-";  // forgotten: the file is not read again
    }

private:
    static std::string header() { return std::string("# velmira month starts 1 ") + VELMIRA_VERSION; }
    void load() {
        const std::string& dir = ve::FileUtils::instance().writablePath();
        std::string path = dir.empty() ? "" : dir + "hijri-month-starts.txt";
        if (loadedFrom_ == path || loadedFrom_ == "-") return;
        loadedFrom_ = path;
        path_ = path;
        fileCurrent_ = false;
        if (path.empty()) return;
        auto text = ve::FileUtils::instance().getString(path);
        if (!text) return;
        std::istringstream in(*text);
        std::string line;
        if (!std::getline(in, line) || line != header()) return;
        fileCurrent_ = true;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string key;
            int y = 0, m = 0, start = 0;
            // Every calendar's 1st lies within a few days of the tabular one.
            if (fields >> key >> y >> m >> start && y >= 1 && m >= 1 && m <= 12 &&
                std::abs(start - tabularStart(y, m)) <= 3)
                starts_[{key, y, m}] = start;
        }
    }
    std::mutex mutex_;
    std::map<std::tuple<std::string, int, int>, int> starts_;
    std::string loadedFrom_, path_;
    bool fileCurrent_ = false;
};

// The Moon's samples of the generated resources, taken in once before the first computation.
std::once_flag moonSamplesOnce;
void takeInMoonSamples() {
    std::call_once(moonSamplesOnce, [] { HijriCalendar::loadMoonSamples(); });
}

}  // namespace

bool HijriCalendar::loadMoonSamples() {
    static constexpr const char* kSamples = "hijri/moon-samples.bin";
    auto data = ve::FileUtils::instance().getData(kSamples);
    if (!data) return false;  // the years outside it are computed too: only slower
    if (!astro::addMoonSamples(*data)) {
        ve::logWarning("%s is not a file of Moon samples: the Moon is computed", kSamples);
        return false;
    }
    return true;
}

const char* hijriCalendarName(HijriCalendarKind kind) {
    switch (kind) {
    case HijriCalendarKind::Tabular: return "tabular";
    case HijriCalendarKind::UmmAlQura: return "ummalqura";
    case HijriCalendarKind::Mabims: return "mabims";
    case HijriCalendarKind::Khgt: return "khgt";
    }
    return "tabular";
}

std::optional<HijriCalendarKind> parseHijriCalendar(const std::string& name) {
    for (HijriCalendarKind k : {HijriCalendarKind::Tabular, HijriCalendarKind::UmmAlQura, HijriCalendarKind::Mabims,
                                HijriCalendarKind::Khgt})
        if (name == hijriCalendarName(k)) return k;
    return std::nullopt;
}

std::string hijriCalendarLabelKey(HijriCalendarKind kind) { return std::string("hijri_calendar_") + hijriCalendarName(kind); }

HijriCalendarKind defaultHijriCalendar(const std::string& countryCode) {
    return territoryPoints(countryCode).empty() ? HijriCalendarKind::UmmAlQura : HijriCalendarKind::Mabims;
}

HijriCalendarKind hijriCalendarInForce(const std::string& storedChoice, const std::string& countryCode) {
    if (auto k = parseHijriCalendar(storedChoice)) return *k;
    return defaultHijriCalendar(countryCode);
}

HijriCalendar::HijriCalendar(HijriCalendarKind kind, HijriPlace place)
    : kind_(kind), place_(std::move(place)), here_{{"", place_.latitude, place_.longitude}} {
    cacheKey_ = hijriCalendarName(kind_);
    if (kind_ == HijriCalendarKind::Mabims) {
        if (territoryPoints(place_.countryCode).empty()) {
            char at[64];
            std::snprintf(at, sizeof at, "@%.4f,%.4f", place_.latitude, place_.longitude);
            cacheKey_ += at;
        } else {
            cacheKey_ += ":" + place_.countryCode;
        }
    }
}

HijriCalendar HijriCalendar::fromSettings(const GlobalVariables& s) {
    return HijriCalendar(hijriCalendarInForce(s.hijriCalendar, s.countryId), {s.countryId, s.latitude, s.longitude});
}

int HijriCalendar::monthStart(int year, int month) const {
    while (month > 12) month -= 12, ++year;
    while (month < 1) month += 12, --year;
    if (kind_ == HijriCalendarKind::Tabular || year < 1) return tabularStart(year, month);
    if (kind_ == HijriCalendarKind::UmmAlQura) {
        if (auto s = UmmAlQuraTable::instance().start(year, month)) return *s;
    }
    if (auto kept = StartCache::instance().find(cacheKey_, year, month)) return *kept;
    int start = computedStart(year, month);
    StartCache::instance().add(cacheKey_, year, month, start);
    return start;
}

const std::vector<GeoPoint>& HijriCalendar::mabimsPoints() const {
    const std::vector<GeoPoint>& own = territoryPoints(place_.countryCode);
    return own.empty() ? here_ : own;
}

bool HijriCalendar::ruleMet(HijriCalendarKind kind, int year, int month, int evening, double conjunction) const {
    switch (kind) {
    case HijriCalendarKind::Mabims:
        return mabimsMetAnywhere(mabimsPoints(), evening, conjunction, mabimsThresholds(year, month));
    case HijriCalendarKind::Khgt:
        // Before 1447 Muhammadiyah's wujudul hilal, over Indonesia.
        return year >= 1447 ? khgtMet(evening, conjunction)
                            : moonSetsAfterSunAnywhere(territoryPoints("ID"), evening, conjunction);
    case HijriCalendarKind::UmmAlQura: return moonSetsAfterSun(makkah(), evening, conjunction);
    case HijriCalendarKind::Tabular: break;
    }
    return false;
}

int HijriCalendar::computedStart(int year, int month) const {
    takeInMoonSamples();
    // The conjunction that ends the month before, found near the tabular 1st.
    const double conjunction = astro::conjunctionNear(kAbsDayEpochJd + tabularStart(year, month) - 1.0);
    // The evenings from the civil day of the conjunction on (at the territory's western end,
    // at Makkah, in UTC for KHGT); the new month begins on the day after the first that
    // meets the rule, and after three evenings at the latest.
    double longitude = 0.0;
    if (kind_ == HijriCalendarKind::Mabims) longitude = mabimsPoints().front().longitude;
    if (kind_ == HijriCalendarKind::Khgt && year < 1447) longitude = territoryPoints("ID").front().longitude;
    if (kind_ == HijriCalendarKind::UmmAlQura) longitude = makkah().longitude;
    int evening = absDayOfJulian(conjunction, longitude);
    for (int i = 0; i < 3 && !ruleMet(kind_, year, month, evening, conjunction); ++i) ++evening;
    return evening + 1;
}

void HijriCalendar::forgetMonthStarts() { StartCache::instance().clear(); }

HijriMonth HijriCalendar::monthOf(int year, int month) const {
    HijriMonth m;
    m.year = year;
    m.month = month;
    m.firstDay = monthStart(year, month);
    int next = monthStart(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1);
    // A month runs 29 or 30 days; starts computed each on their own are held to that.
    m.length = std::max(29, std::min(30, next - m.firstDay));
    return m;
}

IslamicDate HijriCalendar::dateOf(int absDay, int correction) const {
    int shifted = absDay + correction;
    IslamicDate d(shifted);
    d.dayOfWeek = ((absDay % 7) + 7) % 7;
    if (d.year == 0 || kind_ == HijriCalendarKind::Tabular) return d;
    // The tabular date lies within two days of every other calendar's: step to the month
    // that holds the day.
    int y = d.year, m = d.month;
    for (int i = 0; i < 3 && shifted < monthStart(y, m); ++i)
        if (--m < 1) m = 12, --y;
    for (int i = 0; i < 3; ++i) {
        int ny = m == 12 ? y + 1 : y, nm = m == 12 ? 1 : m + 1;
        if (shifted < monthStart(ny, nm)) break;
        y = ny, m = nm;
    }
    if (y < 1) return IslamicDate(0);
    d.year = y;
    d.month = m;
    d.day = shifted - monthStart(y, m) + 1;
    return d;
}

HijriMonthOutlook HijriCalendar::outlook(int year, int month, int today) const {
    while (month > 12) month -= 12, ++year;
    while (month < 1) month += 12, --year;
    takeInMoonSamples();
    HijriMonthOutlook o;
    o.year = year;
    o.month = month;
    o.firstDay = monthStart(year, month);
    o.awaitsIsbat = awaitsIsbat(year, month, today);
    o.conjunction = astro::conjunctionNear(kAbsDayEpochJd + tabularStart(year, month) - 1.0);
    o.evening = monthStart(month == 1 ? year - 1 : year, month == 1 ? 12 : month - 1) + 28;
    CivilDay d = civilDayOf(o.evening);
    o.moon = astro::crescentAtSunset(d.year, d.month, d.day, place_.latitude, place_.longitude, o.conjunction);
    o.mabims = ruleMet(HijriCalendarKind::Mabims, year, month, o.evening, o.conjunction);
    o.khgt = ruleMet(HijriCalendarKind::Khgt, year, month, o.evening, o.conjunction);
    o.ummAlQura = ruleMet(HijriCalendarKind::UmmAlQura, year, month, o.evening, o.conjunction);
    return o;
}

int HijriCalendar::absDayOf(int year, int month, int day) const { return monthStart(year, month) + day - 1; }

bool HijriCalendar::awaitsIsbat(int year, int month, int today) const {
    if (kind_ != HijriCalendarKind::Mabims || territoryPoints(place_.countryCode).empty()) return false;
    if (month != 9 && month != 10 && month != 12) return false;
    return monthStart(year, month) > today;
}

std::string hijriYearText(int year) {
    return Function::fillPlaceholder(GlobalVariables::getString("hijri_year"), "year", std::to_string(year));
}

}  // namespace velmira
