#include "engine/services/time_zone.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace ve {

namespace {

constexpr int64_t kDay = 86400;

int64_t yearOfDays(int64_t z) {
    int64_t y;
    unsigned m, d;
    civilFromDays(z, y, m, d);
    return y;
}

bool isLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Big-endian readers over the TZif bytes.
struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
    bool ok(std::size_t n) const { return at + n <= bytes.size(); }
    int64_t be(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        at += n;
        if (n == 4) return static_cast<int32_t>(static_cast<uint32_t>(v));
        return static_cast<int64_t>(v);
    }
};

}  // namespace

// The POSIX TZ rule of the file's footer ("GMT0BST,M3.5.0/1,M10.5.0"): a standard
// offset, and optionally a daylight offset with the yearly start and end.
struct TimeZone::Rule {
    struct When {
        char kind = 'M';  // 'M' month.week.day, 'J' day 1..365 without 29 Feb, 'D' day 0..365
        int month = 0, week = 0, weekday = 0, day = 0;
        long seconds = 7200;  // local time of day of the change
    };
    long standard = 0;  // seconds east of UTC
    bool hasDst = false;
    long daylight = 0;
    When start, end;

    // Days since the epoch of the rule's day in that year.
    static int64_t dayOf(const When& w, int64_t year) {
        if (w.kind == 'J') {
            int n = w.day;  // 1..365, February 29 never counted
            int64_t days = daysFromCivil(year, 1, 1) + n - 1;
            if (isLeap(year) && n >= 60) ++days;
            return days;
        }
        if (w.kind == 'D') return daysFromCivil(year, 1, 1) + w.day;
        int64_t first = daysFromCivil(year, static_cast<unsigned>(w.month), 1);
        int firstWeekday = static_cast<int>(((first % 7) + 11) % 7);  // 1970-01-01 was a Thursday
        int64_t day = first + ((w.weekday - firstWeekday + 7) % 7) + 7 * (w.week - 1);
        static const int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        int length = kLengths[w.month - 1] + (w.month == 2 && isLeap(year) ? 1 : 0);
        while (day >= first + length) day -= 7;  // week 5 means the last one
        return day;
    }

    // Reads a POSIX TZ text; false when it is not one.
    static bool parse(const std::string& text, Rule& rule);
    static bool readWhen(const std::string& text, std::size_t& i, Rule& rule, bool first);

    long offsetAt(int64_t utc) const {
        if (!hasDst) return standard;
        const int64_t local = utc + standard;
        const int64_t year = yearOfDays(local >= 0 ? local / kDay : (local - kDay + 1) / kDay);
        int64_t begin = dayOf(start, year) * kDay + start.seconds - standard;
        int64_t finish = dayOf(end, year) * kDay + end.seconds - daylight;
        if (begin < finish) return utc >= begin && utc < finish ? daylight : standard;
        return utc >= finish && utc < begin ? standard : daylight;  // southern hemisphere
    }
};

namespace {

// A zone abbreviation: letters, or anything between "<" and ">".
bool readName(const std::string& s, std::size_t& i) {
    if (i < s.size() && s[i] == '<') {
        std::size_t close = s.find('>', i);
        if (close == std::string::npos) return false;
        i = close + 1;
        return true;
    }
    std::size_t begin = i;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) ++i;
    return i - begin >= 3;
}

// [+-]hh[:mm[:ss]] as seconds.
bool readTime(const std::string& s, std::size_t& i, long& out) {
    int sign = 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
    long parts[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p) {
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) {
            if (p == 0) return false;
            break;
        }
        long v = 0;
        int digits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && digits < 3) v = v * 10 + (s[i++] - '0'), ++digits;
        parts[p] = v;
        if (p < 2 && i < s.size() && s[i] == ':') ++i;
        else break;
    }
    if (parts[0] > 167 || parts[1] > 59 || parts[2] > 59) return false;
    out = sign * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
    return true;
}

bool readNumber(const std::string& s, std::size_t& i, int& out) {
    if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    long v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 1000) v = v * 10 + (s[i++] - '0');
    out = static_cast<int>(v);
    return true;
}

}  // namespace

bool TimeZone::Rule::parse(const std::string& s, Rule& rule) {
    std::size_t i = 0;
    long stdPosix = 0;
    if (!readName(s, i) || !readTime(s, i, stdPosix)) return false;
    rule.standard = -stdPosix;  // POSIX offsets count west of UTC
    if (i == s.size()) return true;
    if (!readName(s, i)) return false;
    rule.hasDst = true;
    rule.daylight = rule.standard + 3600;
    if (i < s.size() && s[i] != ',') {
        long dstPosix = 0;
        if (!readTime(s, i, dstPosix)) return false;
        rule.daylight = -dstPosix;
    }
    if (i == s.size()) {  // no rule given: the US rules of POSIX
        rule.start = {'M', 3, 2, 0, 0, 7200};
        rule.end = {'M', 11, 1, 0, 0, 7200};
        return true;
    }
    return readWhen(s, i, rule, true) && readWhen(s, i, rule, false) && i == s.size();
}

bool TimeZone::Rule::readWhen(const std::string& s, std::size_t& i, Rule& rule, bool first) {
    if (i >= s.size() || s[i] != ',') return false;
    ++i;
    When w;
    if (i < s.size() && s[i] == 'M') {
        ++i;
        if (!readNumber(s, i, w.month) || i >= s.size() || s[i++] != '.' || !readNumber(s, i, w.week) ||
            i >= s.size() || s[i++] != '.' || !readNumber(s, i, w.weekday))
            return false;
        if (w.month < 1 || w.month > 12 || w.week < 1 || w.week > 5 || w.weekday > 6) return false;
    } else if (i < s.size() && s[i] == 'J') {
        ++i;
        w.kind = 'J';
        if (!readNumber(s, i, w.day) || w.day < 1 || w.day > 365) return false;
    } else {
        w.kind = 'D';
        if (!readNumber(s, i, w.day) || w.day > 365) return false;
    }
    if (i < s.size() && s[i] == '/') {
        ++i;
        if (!readTime(s, i, w.seconds)) return false;
    }
    (first ? rule.start : rule.end) = w;
    return true;
}

void civilFromDays(int64_t z, int64_t& year, unsigned& month, unsigned& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int64_t>(yoe) + era * 400 + (month <= 2);
}

int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

bool isZoneName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '/' || name.find("..") != std::string::npos) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '-' && c != '+') return false;
    return true;
}

std::shared_ptr<const TimeZone> TimeZone::parse(const std::string& name, const std::string& bytes) {
    Reader r{bytes};
    auto header = [&r](int64_t counts[6], char& version) {
        if (!r.ok(44) || r.bytes.compare(r.at, 4, "TZif") != 0) return false;
        version = r.bytes[r.at + 4];
        r.at += 20;
        for (int i = 0; i < 6; ++i) counts[i] = r.be(4);
        for (int i = 0; i < 6; ++i)
            if (counts[i] < 0 || counts[i] > 100000) return false;
        return true;
    };
    int64_t c[6];  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    char version = 0;
    if (!header(c, version) || c[4] < 1) return nullptr;
    int timeSize = 4;
    if (version >= '2') {
        // Skip the 32-bit block; the 64-bit one follows with its own header.
        std::size_t skip = c[3] * 5 + c[4] * 6 + c[5] + c[2] * 8 + c[1] + c[0];
        if (!r.ok(skip)) return nullptr;
        r.at += skip;
        if (!header(c, version) || c[4] < 1) return nullptr;
        timeSize = 8;
    }
    std::size_t need = c[3] * (timeSize + 1) + c[4] * 6 + c[5] + c[2] * (timeSize + 4) + c[1] + c[0];
    if (!r.ok(need)) return nullptr;
    std::vector<int64_t> times(c[3]);
    for (auto& t : times) t = r.be(timeSize);
    std::vector<int> indices(c[3]);
    for (auto& x : indices) x = static_cast<unsigned char>(bytes[r.at++]);
    std::vector<long> typeOffsets(c[4]);
    std::vector<bool> typeDst(c[4]);
    for (int64_t i = 0; i < c[4]; ++i) {
        typeOffsets[i] = static_cast<long>(r.be(4));
        typeDst[i] = bytes[r.at] != 0;
        r.at += 2;
    }
    r.at += c[5] + c[2] * (timeSize + 4) + c[1] + c[0];

    auto zone = std::shared_ptr<TimeZone>(new TimeZone());
    zone->name_ = name;
    // Before the first change: the first standard-time type (type 0 by convention).
    zone->initialOffset_ = typeOffsets[0];
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (indices[i] >= c[4]) return nullptr;
        if (i > 0 && times[i] <= times[i - 1]) return nullptr;
        zone->transitions_.push_back(times[i]);
        zone->offsets_.push_back(typeOffsets[indices[i]]);
    }
    if (version >= '2' && r.ok(1) && bytes[r.at] == '\n') {
        std::size_t end = bytes.find('\n', r.at + 1);
        if (end != std::string::npos && end > r.at + 1) {
            auto rule = std::make_shared<Rule>();
            if (Rule::parse(bytes.substr(r.at + 1, end - r.at - 1), *rule)) zone->rule_ = rule;
        }
    }
    return zone;
}

std::shared_ptr<const TimeZone> TimeZone::fixed(long offsetSeconds) {
    auto zone = std::shared_ptr<TimeZone>(new TimeZone());
    zone->initialOffset_ = offsetSeconds;
    char text[32];
    long m = std::labs(offsetSeconds) / 60;
    std::snprintf(text, sizeof text, "UTC%c%02ld:%02ld", offsetSeconds < 0 ? '-' : '+', m / 60, m % 60);
    zone->name_ = text;
    return zone;
}

std::shared_ptr<const TimeZone> TimeZone::find(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const TimeZone>> cache;
    if (!isZoneName(name)) return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    auto hit = cache.find(name);
    if (hit != cache.end()) return hit->second;
    const char* dir = std::getenv("TZDIR");
    std::ifstream in(std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name, std::ios::binary);
    std::shared_ptr<const TimeZone> zone;
    if (in) {
        std::ostringstream bytes;
        bytes << in.rdbuf();
        zone = parse(name, bytes.str());
    }
    cache[name] = zone;
    return zone;
}

long TimeZone::ruleOffsetAt(int64_t utc) const { return rule_->offsetAt(utc); }

long TimeZone::offsetAt(int64_t utc) const {
    if (transitions_.empty() || utc < transitions_.front()) {
        if (transitions_.empty() && rule_) return ruleOffsetAt(utc);
        return initialOffset_;
    }
    if (rule_ && utc >= transitions_.back()) return ruleOffsetAt(utc);
    auto it = std::upper_bound(transitions_.begin(), transitions_.end(), utc);
    return offsets_[static_cast<std::size_t>(it - transitions_.begin()) - 1];
}

int64_t TimeZone::toUtc(int64_t local) const {
    // Any change near the wall time lies within 14 hours of it: the offsets on both
    // sides are the only candidates.
    const long before = offsetAt(local - 50400);
    const long after = offsetAt(local + 50400);
    const long first = std::max(before, after), second = std::min(before, after);
    if (offsetAt(local - first) == first) return local - first;  // the earlier instant
    if (offsetAt(local - second) == second) return local - second;
    return local - before;  // skipped by a change forward
}

}  // namespace ve
