#pragma once
// The prayer-time calculator: the seven times of one day at one place from
// low-precision solar coordinates. Times are double hours of the local day
// (12.5 = 12:30); a time the sun never reaches is NaN. No engine dependence.
#include <string>

class PrayerTimes {
public:
    // Fixed underlying types: a stored number outside the lists is still a value the
    // code can look at (and map), not undefined behaviour.
    enum CalculationMethod : int {
        IthnaAshari, Karachi, ISNA, MWL, UmmAlQura, Egyptian, Custom,
        // The authorities of Indonesia, Malaysia and Singapore, after the classic rows.
        Kemenag, JAKIM, MUIS,
        CalculationMethodsCount
    };
    enum JuristicMethod : int { Shafii, Hanafi };
    enum AdjustingMethod : int { None, MidNight, OneSeventh, AngleBased };
    // Dhuha (the sun 4.5° above the eastern horizon) comes after the classic seven, so
    // their indices keep their meaning.
    enum TimeID : int { Fajr, Sunrise, Dhuhr, Asr, Sunset, Maghrib, Isha, Dhuha, TimesCount };
    // How a computed time becomes a minute before the authority's minutes are added:
    // left to the nearest-minute rounding of the display, or its seconds rounded up
    // or dropped.
    enum Rounding : unsigned char { RoundNearest, RoundUp, RoundDown };

    struct MethodConfig {
        double fajr_angle;
        bool maghrib_is_minutes;  // maghrib_value: minutes after sunset, else a depression angle
        double maghrib_value;
        bool isha_is_minutes;     // isha_value: minutes after Maghrib, else a depression angle
        double isha_value;
        // The sun's depression at sunrise and sunset, degrees.
        double horizon = 0.833;
    };

    // What an authority adds to the computed times: precautionary minutes (ihtiyat) on
    // each time, and how long before Fajr imsak falls.
    struct MethodAdjustments {
        double minutes[TimesCount];
        double imsak_minutes;
        Rounding rounding[TimesCount] = {};
        // Sunrise earlier and Maghrib later by the minutes of the place's elevation
        // (elevation_minutes).
        bool elevation_table = false;
    };
    static const MethodAdjustments& method_adjustments(CalculationMethod method);
    // The minutes an elevation (metres above sea level) moves sunrise and Maghrib:
    // none up to 250 m, then 1 to 6 minutes by steps up to 2500 m (6 above).
    static int elevation_minutes(double metres);

    PrayerTimes(CalculationMethod method = Egyptian, JuristicMethod asr = Shafii,
                AdjustingMethod high_lats = MidNight, double dhuhr_minutes = 0);

    // The times of the local calendar day containing the time stamp `date` (seconds).
    void get_prayer_times(long date, double latitude, double longitude, double timezone, double* times);
    // The same for a given Gregorian date.
    void get_prayer_times(int year, int month, int day, double latitude, double longitude, double timezone,
                          double* times);

    // HH:MM rounded to the nearest minute; NaN gives "".
    static std::string float_time_to_time24(double time);
    // Appends HH:MM (or nothing for NaN) to `out`: float_time_to_time24 without a new string.
    static void append_time24(std::string& out, double time);
    static void get_float_time_parts(double time, int& hours, int& minutes);
    static double get_julian_date(int year, int month, int day);

    static double dsin(double d);
    static double fix_angle(double a);
    static double fix_hour(double a);
    static double time_diff(double t1, double t2) { return fix_hour(t2 - t1); }

    struct SunPosition {
        double declination;  // degrees
        double equation;     // equation of time, hours
        double sin_declination, cos_declination;
    };
    static SunPosition sun_position(double jd);

    double compute_mid_day(double t) const;
    double compute_time(double angle, double t) const;
    double compute_asr(int step, double t) const;
    void compute_times(double* times) const;
    void compute_day_times(double* times) const;
    void adjust_times(double* times) const;
    void adjust_high_lat_times(double* times) const;

    MethodConfig method_params[CalculationMethodsCount];
    CalculationMethod calc_method;
    JuristicMethod asr_juristic;
    AdjustingMethod adjust_high_lats;
    double dhuhr_minutes;
    // Minutes added to each time once the day is computed (the authority's ihtiyat
    // and the user's own adjustments), and imsak's minutes before Fajr.
    double minutes_added[TimesCount] = {};
    double imsak_minutes = 9.6;
    Rounding rounding[TimesCount] = {};
    bool elevation_table = false;
    double elevation = 0;  // metres above sea level, for elevation_table
    double latitude = 0;
    double longitude = 0;
    double timezone = 0;
    double julian_date = 0;  // of the requested day, minus longitude / 360

private:
    const MethodConfig& method() const;
    double night_portion(double angle) const;
    // compute_time with the angle's sine, the sun's position at julian_date + t and
    // the sine and cosine of the latitude already known.
    static double time_for_angle(double angle, double sine, const SunPosition& sun, double sin_lat, double cos_lat);
};
