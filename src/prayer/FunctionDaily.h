#pragma once
// The prayer-schedule utilities: today's prayer-times line, the countdown to the
// next prayer, the country, city and time-zone look-ups, and the compass smoothing.
//
// Lists are returned as new arrays owned by the caller through ve::RefPtr (the
// array and every record in it are released when the last RefPtr goes).
#include <cstdint>
#include <ctime>
#include <deque>
#include <memory>
#include <string>

#include "engine/base/array.h"
#include "prayer/PlaceEntities.h"
#include "prayer/PrayerTimes.h"

namespace ve {
class TimeZone;
}

// One computed day at a place: the seven times in hours of the place's local day,
// each with the offset in force at its own instant, and those instants in UTC.
struct PrayerDay {
    int year = 0, month = 0, day = 0;
    double hours[PrayerTimes::TimesCount] = {};
    int64_t utc[PrayerTimes::TimesCount] = {};  // 0 where the time is NaN
    long offsets[PrayerTimes::TimesCount] = {};  // seconds east of UTC in force at each time
    double imsak_minutes = 9.6;
    int64_t imsakUtc = 0;  // imsak's instant (the clocks do not change between it and Fajr)
};

class FunctionDaily {
public:
    // The prayer-times line "imsak|Fajr|Dhuhr|Asr|Maghrib|Isha|" (each HH:MM, empty
    // when it cannot be computed) for the local day containing now + offsetSeconds,
    // at the place and time zone of the settings, with the stored method and Asr rule.
    static std::string getPrayersTime(int offsetSeconds);

    // The calculator the line is computed with: the stored method (the classic rows
    // 0..4 and the authorities' rows 7..9; the Egyptian row for any other value),
    // Shafii for a stored Asr rule other than 0 or 1, the high-latitude rule (MidNight
    // outside 1..3) and the user's minutes added to Fajr, Dhuhr, Asr, Maghrib, Isha.
    static PrayerTimes calculatorFor(int storedMethod, int storedJuristic, int storedHighLatitude = PrayerTimes::MidNight,
                                     const int* userMinutes = nullptr);
    // The line of a computed day: imsak is Fajr - imsakMinutes (before rounding).
    static std::string prayersLine(const double* times, double imsakMinutes = 9.6);
    static std::string prayersLine(const PrayerDay& day) { return prayersLine(day.hours, day.imsak_minutes); }
    // "s|s|s|s|s|s|": the UTC instants (Unix seconds) of the line's six fields, empty
    // where the line has no time.
    static std::string prayersInstants(const PrayerDay& day);

    // What the alarm service reads, written and flushed, then the service called: the
    // settings, today's and tomorrow's lines and the UTC instants of their times (the
    // lines' clock times belong to the place's zone, which need not be the computer's).
    // The exit dialog and the window's closing both end here; a second run writes the
    // same again.
    static void handOverToAlarmService();

    // The zone whose clock the settings' place follows: the stored zone id, else the
    // whole hours of "timeZone".
    static std::shared_ptr<const ve::TimeZone> placeZone();
    // The place's wall clock at an instant (tm_gmtoff holds the offset in force).
    static std::tm placeLocalTime(int64_t utcSeconds);
    // The times of a local date at a place.
    static PrayerDay computeDay(PrayerTimes calculator, int year, int month, int day, double latitude,
                                double longitude, const ve::TimeZone& zone);
    // The settings' day at the place that contains now + offsetSeconds.
    static PrayerDay settingsDay(int offsetSeconds);

    // "HH:MM:SS|n": the time left to the next prayer of the line (n = 1 Fajr ... 5 Isha)
    // from the place's clock now; after Isha, to the Fajr of tomorrowLine (today's Fajr
    // clock time when none is given). A clock change before the target is counted.
    static std::string countDownPrayer(const std::string& prayerTimesLine, const std::string& tomorrowLine = "");

    // Countries of "country.dat", in file order.
    static ve::RefPtr<ve::Array<CountryEntity>> getCountry();
    // Cities of "cities/<countryId>.dat"; empty for an id that is not letters and digits.
    static ve::RefPtr<ve::Array<CityEntity>> getCitiesByCountry(const std::string& countryId);
    // Position of the first country with that id, or -1.
    static int getCountryIndexFromId(const std::string& countryId, const ve::Array<CountryEntity>* countries);
    // Hours east of UTC of a zone in "timezones.dat"; 0 for a zone not listed.
    static float getTimezoneOffset(const std::string& timeZoneId);
    // The offset on that line of "timezones.dat"; 0 beyond the file.
    static float getTimezoneOffset(int line);
    // The first line whose offset (narrowed to float) equals hours, or -1.
    static int getTimezoneIndexFromOffset(float hours);

    // Adds one compass reading (degrees) to the window of the last ten.
    void addCompassRead(float degrees);
    // The vector mean of the window in degrees (-180..180); 0 for an empty window.
    float heading() const;

    float sumSin = 0;
    float sumCos = 0;
    std::deque<float> window;  // radians, oldest first
};
