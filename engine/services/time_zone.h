#pragma once
// A named IANA time zone read from the system's zone data (TZif files under
// /usr/share/zoneinfo, or $TZDIR): the offset from UTC in force at any instant,
// daylight saving included, and the instant of a local wall-clock time there.
// Independent of the process's own zone, so that the schedule of a place can follow
// that place's clock whatever the computer's zone is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ve {

class TimeZone {
public:
    // The zone of that name, loaded once and cached; null for a name that is not a
    // zone of the system's data (or a damaged file).
    static std::shared_ptr<const TimeZone> find(const std::string& ianaName);
    // Reads a zone from the bytes of a TZif file; null when they are not one.
    static std::shared_ptr<const TimeZone> parse(const std::string& name, const std::string& bytes);
    // A fixed offset east of UTC, for places known only by their offset.
    static std::shared_ptr<const TimeZone> fixed(long offsetSeconds);

    const std::string& name() const { return name_; }
    // Seconds east of UTC in force at the instant.
    long offsetAt(int64_t utcSeconds) const;
    // The instant at which the zone's clocks show `localSeconds` (seconds of the local
    // calendar counted like Unix time). A time skipped by a change forward is taken
    // with the offset before the change (it lands after it); a time that occurs twice
    // is the first of them.
    int64_t toUtc(int64_t localSeconds) const;

private:
    struct Rule;  // the recurring daylight-saving rule after the last listed change
    TimeZone() = default;
    long ruleOffsetAt(int64_t utcSeconds) const;

    std::string name_;
    std::vector<int64_t> transitions_;  // instants of the listed changes, ascending
    std::vector<long> offsets_;         // offset in force from each change on
    long initialOffset_ = 0;            // before the first change
    std::shared_ptr<Rule> rule_;        // after the last change, when the data gives one
};

// Days since 1970-01-01 of a date of the (proleptic) Gregorian calendar.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day);
// The date of a day counted from 1970-01-01 (the inverse of daysFromCivil).
void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);

// A valid-looking zone name: letters, digits and "/_-+", no "..", not absolute.
bool isZoneName(const std::string& ianaName);

}  // namespace ve
