#pragma once
// The prayer-schedule utilities: today's prayer-times line, the countdown to the
// next prayer, the country, city and time-zone look-ups, and the compass smoothing.
//
// Lists are returned as new arrays owned by the caller through ve::RefPtr (the
// array and every record in it are released when the last RefPtr goes).
#include <deque>
#include <string>

#include "engine/base/array.h"
#include "prayer/PlaceEntities.h"
#include "prayer/PrayerTimes.h"

class FunctionDaily {
public:
    // The prayer-times line "imsak|Fajr|Dhuhr|Asr|Maghrib|Isha|" (each HH:MM, empty
    // when it cannot be computed) for the local day containing now + offsetSeconds,
    // at the place and time zone of the settings, with the stored method and Asr rule.
    static std::string getPrayersTime(int offsetSeconds);

    // The calculator the line is computed with: the Egyptian row for a stored method
    // outside 0..4, Shafii for a stored Asr rule other than 0 or 1.
    static PrayerTimes calculatorFor(int storedMethod, int storedJuristic);
    // The line of a computed day: imsak is Fajr - 0.16 h (before rounding).
    static std::string prayersLine(const double* times);

    // "HH:MM:SS|n": the time left to the next prayer of the line (n = 1 Fajr ... 5 Isha)
    // from the current local time; after Isha, to the next day's Fajr.
    static std::string countDownPrayer(const std::string& prayerTimesLine);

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
