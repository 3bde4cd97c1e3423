#include "prayer/PrayerCommands.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "prayer/FunctionDaily.h"

namespace velmira {

namespace {

void computeDay(const PrayerPlace& place, const CivilDate& date, double* times) {
    PrayerTimes calculator = FunctionDaily::calculatorFor(place.method, place.juristic);
    calculator.get_prayer_times(date.year, date.month, date.day, static_cast<double>(place.latitude),
                                static_cast<double>(place.longitude), static_cast<double>(place.timeZone), times);
}

// A zone identifier without ":" (a parameter value of iCalendar may not hold one unquoted).
std::string zoneName(int hours) {
    char text[32];
    std::snprintf(text, sizeof text, "UTC%c%02d00", hours < 0 ? '-' : '+', std::abs(hours));
    return text;
}

std::string zoneOffset(int hours) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%02d00", hours < 0 ? '-' : '+', std::abs(hours));
    return text;
}

std::string formatDate(const CivilDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

}  // namespace

std::string prayerTimesLine(const PrayerPlace& place, const CivilDate& date) {
    double times[PrayerTimes::TimesCount];
    computeDay(place, date, times);
    return FunctionDaily::prayersLine(times);
}

std::string prayerTimesCalendar(const PrayerPlace& place, const CivilDate& first, int days, int64_t stampUtc) {
    static const struct { PrayerTimes::TimeID id; const char* name; const char* key; } kPrayers[] = {
        {PrayerTimes::Fajr, "Fajr", "fajr"},          {PrayerTimes::Dhuhr, "Dhuhr", "dhuhr"},
        {PrayerTimes::Asr, "Asr", "asr"},             {PrayerTimes::Maghrib, "Maghrib", "maghrib"},
        {PrayerTimes::Isha, "Isha", "isha"}};
    const std::string zone = zoneName(place.timeZone);
    std::tm stamp{};
    std::time_t st = static_cast<std::time_t>(stampUtc);
    gmtime_r(&st, &stamp);
    char stampText[32];
    std::strftime(stampText, sizeof stampText, "%Y%m%dT%H%M%SZ", &stamp);
    char geo[64], placeTag[64];
    std::snprintf(geo, sizeof geo, "%.6f;%.6f", place.latitude, place.longitude);
    std::snprintf(placeTag, sizeof placeTag, "%.4f_%.4f", place.latitude, place.longitude);

    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    line("BEGIN:VCALENDAR");
    line("VERSION:2.0");
    line("PRODID:-//Velmira//Prayer times//EN");
    line("CALSCALE:GREGORIAN");
    line("BEGIN:VTIMEZONE");
    line("TZID:" + zone);
    line("BEGIN:STANDARD");
    line("DTSTART:19700101T000000");
    line("TZOFFSETFROM:" + zoneOffset(place.timeZone));
    line("TZOFFSETTO:" + zoneOffset(place.timeZone));
    line("TZNAME:" + zone);
    line("END:STANDARD");
    line("END:VTIMEZONE");
    for (int i = 0; i < days; ++i) {
        CivilDate day = addDays(first, i);
        double times[PrayerTimes::TimesCount];
        computeDay(place, day, times);
        for (const auto& prayer : kPrayers) {
            double t = times[prayer.id];
            if (std::isnan(t)) continue;  // the sun never reaches that angle
            // Rounded to the minute like the line, but a time past midnight (or before
            // the previous one) keeps the calendar day it falls on.
            double rounded = t + 0.5 / 60.0;
            int shift = static_cast<int>(std::floor(rounded / 24.0));
            int hours, minutes;
            PrayerTimes::get_float_time_parts(t, hours, minutes);
            CivilDate when = addDays(day, shift);
            char start[32];
            std::snprintf(start, sizeof start, "T%02d%02d00", hours, minutes);
            line("BEGIN:VEVENT");
            line("UID:" + formatDate(day) + "-" + prayer.key + "-" + placeTag + "@velmira");
            line(std::string("DTSTAMP:") + stampText);
            line("DTSTART;TZID=" + zone + ":" + formatDate(when) + start);
            line(std::string("SUMMARY:") + prayer.name);
            line(std::string("GEO:") + geo);
            line("TRANSP:TRANSPARENT");
            line("END:VEVENT");
        }
    }
    line("END:VCALENDAR");
    return out;
}

int runTimesCommand(const std::vector<std::string>& args) {
    quietLogForCommand();
    const char* cmd = "times";
    std::string error;
    auto options = CommandOptions::parse(args, {"date", "lat", "lon", "tz", "method", "juristic", "ics", "days"}, error);
    if (!options) return commandError(cmd, error);
    auto date = options->date("date", error);
    auto lat = options->number("lat", -90, 90, error);
    auto lon = options->number("lon", -180, 180, error);
    auto tz = options->integer("tz", -12, 14, error);
    auto method = options->integer("method", 0, 6, error);
    auto juristic = options->integer("juristic", 0, 1, error);
    auto days = options->integer("days", 1, 3660, error);
    if (!error.empty()) return commandError(cmd, error);
    if (lat.has_value() != lon.has_value()) return commandError(cmd, "--lat and --lon go together");
    if (options->has("ics") != days.has_value()) return commandError(cmd, "--ics FILE and --days N go together");

    PrayerPlace place;
    bool needsSettings = !lat || !tz;
    if (needsSettings) {
        GlobalVariables* settings = GlobalVariables::getInstance();
        place.latitude = settings->latitude;
        place.longitude = settings->longitude;
        place.timeZone = settings->timeZone;
    }
    if (lat) {
        place.latitude = static_cast<float>(*lat);
        place.longitude = static_cast<float>(*lon);
    }
    if (tz) place.timeZone = *tz;
    place.method = method ? *method : ve::UserDefault::instance().getInteger("calculationMethod", 5);
    place.juristic = juristic ? *juristic : ve::UserDefault::instance().getInteger("juristicMethod", 0);
    CivilDate day = date ? *date : todayCivilDate();

    if (!options->has("ics")) {
        std::printf("%s\n", prayerTimesLine(place, day).c_str());
        return 0;
    }
    const std::string& file = options->get("ics");
    std::string calendar = prayerTimesCalendar(place, day, *days, ve::Clock::instance().nowSeconds());
    if (!ve::FileUtils::instance().writeFile(file, calendar)) {
        std::fprintf(stderr, "velmira times: cannot write %s\n", file.c_str());
        return 1;
    }
    std::printf("Wrote the prayer times of %d days to %s\n", *days, file.c_str());
    return 0;
}

int runQiblaCommand(const std::vector<std::string>& args) {
    quietLogForCommand();
    const char* cmd = "qibla";
    std::string error;
    auto options = CommandOptions::parse(args, {"lat", "lon"}, error);
    if (!options) return commandError(cmd, error);
    auto lat = options->number("lat", -90, 90, error);
    auto lon = options->number("lon", -180, 180, error);
    if (!error.empty()) return commandError(cmd, error);
    if (!lat || !lon) return commandError(cmd, "needs --lat L --lon L");
    std::printf("%.2f\n", Function::qibla(*lat, *lon));
    return 0;
}

}  // namespace velmira
