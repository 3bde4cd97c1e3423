#include "engine/services/clock.h"

#include "engine/services/time_zone.h"

#include <sys/time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ve {

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

TimePoint Clock::now() const {
    if (pinned_) return *pinned_;
    timeval tv;
    gettimeofday(&tv, nullptr);
    return {static_cast<int64_t>(tv.tv_sec), static_cast<int32_t>(tv.tv_usec)};
}

std::tm Clock::localTime(int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::tm Clock::localTime() const { return localTime(now().seconds); }

long Clock::utcOffsetSeconds() const { return localTime().tm_gmtoff; }

void Clock::pin(TimePoint t) {
    pinned_ = t;
    fraction_ = 0;
}

void Clock::unpin() { pinned_.reset(); }

void Clock::advance(double seconds) {
    if (!pinned_ || !(seconds > 0)) return;
    double micros = seconds * 1e6 + fraction_;
    double whole = std::floor(micros);
    fraction_ = micros - whole;
    int64_t total = pinned_->micros + static_cast<int64_t>(whole);
    pinned_->seconds += total / 1000000;
    pinned_->micros = static_cast<int32_t>(total % 1000000);
}

bool Clock::setTimeZone(const std::string& name) {
    // A zone of the system's data, not any file under it (zone.tab, tzdata.zi, ...).
    if (!TimeZone::find(name)) return false;
    ::setenv("TZ", name.c_str(), 1);
    ::tzset();
    return true;
}

std::optional<int64_t> Clock::parseLocalDateTime(const std::string& text) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    char tail = 0;
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
    if (!(n == 6 || (n == 3 && text.size() == 10))) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // A date that does not exist (31 April) comes back normalised: refuse it.
    if (tm.tm_mday != d || tm.tm_mon != mo - 1 || tm.tm_year != y - 1900) return std::nullopt;
    return static_cast<int64_t>(t);
}

}  // namespace ve
