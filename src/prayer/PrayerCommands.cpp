#include "prayer/PrayerCommands.h"

#include <algorithm>
#include <optional>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <ctime>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "engine/base/json_text.h"
#include "engine/base/output_file.h"
#include "engine/services/clock.h"
#include "engine/services/file_utils.h"
#include "engine/services/user_default.h"
#include "engine/services/time_zone.h"
#include "prayer/CalculationMethods.h"
#include "prayer/FunctionDaily.h"

namespace velmira {

namespace {

std::string formatDate(const CivilDate& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", d.year, d.month, d.day);
    return text;
}

// The rows of the table and the JSON answer: imsak, the seven times but sunset.
struct Row {
    const char* label;
    const char* key;
    int field;  // TimeID, or -1 for imsak
};
constexpr Row kRows[] = {{"Imsak", "imsak", -1},
                         {"Fajr", "fajr", PrayerTimes::Fajr},
                         {"Sunrise", "sunrise", PrayerTimes::Sunrise},
                         {"Dhuha", "dhuha", PrayerTimes::Dhuha},
                         {"Dhuhr", "dhuhr", PrayerTimes::Dhuhr},
                         {"Asr", "asr", PrayerTimes::Asr},
                         {"Maghrib", "maghrib", PrayerTimes::Maghrib},
                         {"Isha", "isha", PrayerTimes::Isha}};

double rowHours(const PrayerDay& day, const Row& row) {
    return row.field < 0 ? day.hours[PrayerTimes::Fajr] - day.imsak_minutes / 60.0 : day.hours[row.field];
}
int64_t rowInstant(const PrayerDay& day, const Row& row) {
    return row.field >= 0 ? day.utc[row.field] : day.imsakUtc;
}

std::string tableOf(const PrayerPlace& place, const CivilDate& date, const PrayerDay& day) {
    const std::string offset = "UTC" + offsetText(day.offsets[PrayerTimes::Dhuhr]);
    const std::string& name = place.clockZone().name();
    const std::string zone = name == offset ? name : name + " (" + offset + ")";
    char head[200];
    std::snprintf(head, sizeof head, "%04d-%02d-%02d  %.4f, %.4f  %s  %s, %s\n", date.year, date.month, date.day,
                  place.latitude, place.longitude, zone.c_str(), calculationMethodRow(place.method).shortName,
                  place.juristic == 1 ? "Hanafi" : "Shafii");
    std::string out = head;
    for (const Row& row : kRows) {
        std::string t = PrayerTimes::float_time_to_time24(rowHours(day, row));
        char line[40];
        std::snprintf(line, sizeof line, "%-8s %s\n", row.label, t.empty() ? "--:--" : t.c_str());
        out += line;
    }
    return out;
}

std::string jsonOf(const PrayerPlace& place, const CivilDate& date, const PrayerDay& day) {
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"date\":\"%04d-%02d-%02d\",\"latitude\":%.6f,\"longitude\":%.6f,\"zone\":%s,\"method\":%d,"
                  "\"juristic\":%d,",
                  date.year, date.month, date.day, place.latitude, place.longitude,
                  ve::jsonQuote(place.clockZone().name()).c_str(), place.method, place.juristic);
    std::string times = "\"times\":{", instants = "\"utc\":{";
    bool first = true;
    for (const Row& row : kRows) {
        std::string t = PrayerTimes::float_time_to_time24(rowHours(day, row));
        std::string sep = first ? "" : ",";
        first = false;
        times += sep + "\"" + row.key + "\":" + (t.empty() ? "null" : "\"" + t + "\"");
        instants += sep + "\"" + row.key + "\":" +
                    (t.empty() ? "null" : "\"" + calendarText(rowInstant(day, row), "%Y-%m-%dT%H:%M:%SZ") + "\"");
    }
    return std::string(head) + times + "}," + instants + "}}\n";
}

}  // namespace

const ve::TimeZone& PrayerPlace::clockZone() const {
    static const auto utc = ve::TimeZone::fixed(0);
    return zone ? *zone : *utc;
}

CivilDate PrayerPlace::dateAt(int64_t utcSeconds) const {
    std::tm local{};
    std::time_t t = static_cast<std::time_t>(utcSeconds + clockZone().offsetAt(utcSeconds));
    gmtime_r(&t, &local);
    return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string calendarText(int64_t seconds, const char* format) {
    std::tm tm{};
    std::time_t t = static_cast<std::time_t>(seconds);
    gmtime_r(&t, &tm);
    char text[40];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

std::string offsetText(long seconds) {
    char text[48];
    long m = std::labs(seconds) / 60;
    std::snprintf(text, sizeof text, "%c%02ld:%02ld", seconds < 0 ? '-' : '+', m / 60, m % 60);
    return text;
}

PrayerDay prayerDay(const PrayerPlace& place, const CivilDate& date) {
    PrayerTimes calculator =
        FunctionDaily::calculatorFor(place.method, place.juristic, place.highLatitude, place.adjustments);
    calculator.elevation = place.elevation;
    return FunctionDaily::computeDay(calculator, date.year, date.month, date.day,
                                     static_cast<double>(place.latitude), static_cast<double>(place.longitude),
                                     place.clockZone());
}

std::string prayerTimesLine(const PrayerPlace& place, const CivilDate& date) {
    return FunctionDaily::prayersLine(prayerDay(place, date));
}

std::string prayerTimesCalendar(const PrayerPlace& place, const CivilDate& first, int days, int64_t stampUtc) {
    static const struct { PrayerTimes::TimeID id; const char* name; const char* key; } kPrayers[] = {
        {PrayerTimes::Fajr, "Fajr", "fajr"},          {PrayerTimes::Dhuhr, "Dhuhr", "dhuhr"},
        {PrayerTimes::Asr, "Asr", "asr"},             {PrayerTimes::Maghrib, "Maghrib", "maghrib"},
        {PrayerTimes::Isha, "Isha", "isha"}};
    const std::string stampText = calendarText(stampUtc, "%Y%m%dT%H%M%SZ");
    char geo[64], placeTag[64];
    std::snprintf(geo, sizeof geo, "%.6f;%.6f", place.latitude, place.longitude);
    std::snprintf(placeTag, sizeof placeTag, "%.4f_%.4f", place.latitude, place.longitude);

    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    line("BEGIN:VCALENDAR");
    line("VERSION:2.0");
    line("PRODID:-//Velmira//Prayer times//EN");
    line("CALSCALE:GREGORIAN");
    line("X-WR-TIMEZONE:" + place.clockZone().name());
    for (int i = 0; i < days; ++i) {
        CivilDate day = addDays(first, i);
        PrayerDay times = prayerDay(place, day);
        for (const auto& prayer : kPrayers) {
            if (std::isnan(times.hours[prayer.id])) continue;  // the sun never reaches that angle
            line("BEGIN:VEVENT");
            line("UID:" + formatDate(day) + "-" + prayer.key + "-" + placeTag + "@velmira");
            line("DTSTAMP:" + stampText);
            line("DTSTART:" + calendarText(times.utc[prayer.id], "%Y%m%dT%H%M%SZ"));
            line(std::string("SUMMARY:") + prayer.name);
            line(std::string("GEO:") + geo);
            line("TRANSP:TRANSPARENT");
            line("END:VEVENT");
        }
    }
    line("END:VCALENDAR");
    return out;
}

namespace {

std::string timesUsage() {
    std::string text =
        "usage: velmira times [--date YYYY-MM-DD] [--lat L --lon L] [--zone Area/City | --tz H]\n"
        "                     [--method M] [--juristic J] [--elevation METRES] [--format line|table|json]\n"
        "                     [--ics FILE --days N]\n"
        "  Without --lat and --lon the saved place is used (and its zone, unless --zone or --tz is given);\n"
        "  --tz takes hours east of UTC in quarters (7, 5.5, 5.75, -3.5).\n"
        "  --juristic: 0 Shafii (standard), 1 Hanafi.\n"
        "  --elevation: the place's height above sea level; the Kemenag row moves Terbit and Maghrib\n"
        "    by a minute for each band above 250 m.\n"
        "  --method:\n";
    for (const auto& row : calculationMethodRows()) {
        text += "    " + std::to_string(row.stored) + "  " + row.longName + "\n";
        if (row.stored == PrayerTimes::Egyptian) text += "    6  Custom (computes with the Egyptian row)\n";
    }
    return text;
}

}  // namespace

bool writeCommandFile(const char* command, const std::string& file, const std::string& content) {
    // The file the user named ("-": the standard output): written into or refused, never
    // replaced by something else; a mistyped path makes no folders (engine/base/output_file.h).
    const ve::OutputResult written = ve::writeOutputFile(file, content);
    if (!written.ok) {
        std::fprintf(stderr, "velmira %s: %s\n", command, written.error.c_str());
        return false;
    }
    if (!written.note.empty()) std::fprintf(stderr, "velmira %s: %s\n", command, written.note.c_str());
    return true;
}

std::optional<PrayerPlace> placeFromOptions(const CommandOptions& options, std::string& error) {
    auto lat = options.number("lat", -90, 90, error);
    auto lon = options.number("lon", -180, 180, error);
    auto tz = options.number("tz", -12, 14, error);
    auto method = options.integer("method", 0, PrayerTimes::CalculationMethodsCount - 1, error);
    auto juristic = options.integer("juristic", 0, 1, error);
    auto elevation = options.number("elevation", -500, 9000, error);
    if (!error.empty()) return std::nullopt;
    if (lat.has_value() != lon.has_value()) error = "--lat and --lon go together";
    else if (tz && options.has("zone")) error = "--zone and --tz exclude each other";
    else if (tz && std::fabs(*tz * 4 - std::round(*tz * 4)) > 1e-9)
        error = "--tz " + options.get("tz") + " is not a whole number of quarter hours";
    if (!error.empty()) return std::nullopt;

    PrayerPlace place;
    std::shared_ptr<const ve::TimeZone> zone;
    if (options.has("zone")) {
        zone = ve::TimeZone::find(options.get("zone"));
        if (!zone) {
            error = "--zone " + options.get("zone") + " is not a time zone of the system";
            return std::nullopt;
        }
    } else if (tz) {
        zone = ve::TimeZone::fixed(std::lround(*tz * 3600));
    }
    // The saved settings are read only for what the options leave open.
    const bool everyOption = lat && zone && method && juristic;
    if (!everyOption) {
        GlobalVariables* settings = GlobalVariables::getInstance();
        place.latitude = settings->latitude;
        place.longitude = settings->longitude;
        place.zone = FunctionDaily::placeZone();
        place.highLatitude = settings->highLatitudeRule;
        std::copy(std::begin(settings->prayerAdjustments), std::end(settings->prayerAdjustments), place.adjustments);
        place.method = storedMethodInForce();
        place.juristic = ve::UserDefault::instance().getInteger("juristicMethod", 0);
    }
    if (lat) {
        place.latitude = static_cast<float>(*lat);
        place.longitude = static_cast<float>(*lon);
    }
    if (zone) place.zone = zone;
    if (method) place.method = *method;
    if (juristic) place.juristic = *juristic;
    if (elevation) place.elevation = *elevation;
    return place;
}

int runTimesCommand(const std::vector<std::string>& args) {
    quietLogForCommand();
    const char* cmd = "times";
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::fputs(timesUsage().c_str(), stdout);
        return 0;
    }
    std::string error;
    auto options = CommandOptions::parse(args, {"lat", "lon", "tz", "zone", "method", "juristic", "elevation", "date", "ics", "days", "format"}, error);
    if (!options) return commandError(cmd, error);
    auto date = options->date("date", error);
    auto days = options->integer("days", 1, 3660, error);
    if (!error.empty()) return commandError(cmd, error);
    if (options->has("ics") != days.has_value()) return commandError(cmd, "--ics FILE and --days N go together");
    const std::string format = options->has("format") ? options->get("format") : "line";
    if (format != "line" && format != "table" && format != "json")
        return commandError(cmd, "--format " + format + " is not one of line, table, json");
    if (options->has("ics") && options->has("format")) return commandError(cmd, "--format does not apply to --ics");
    auto found = placeFromOptions(*options, error);
    if (!found) return commandError(cmd, error);
    const PrayerPlace& place = *found;
    CivilDate day = date ? *date : place.dateAt(ve::Clock::instance().nowSeconds());

    if (!options->has("ics")) {
        PrayerDay times = prayerDay(place, day);
        if (format == "table") std::fputs(tableOf(place, day, times).c_str(), stdout);
        else if (format == "json") std::fputs(jsonOf(place, day, times).c_str(), stdout);
        else std::printf("%s\n", FunctionDaily::prayersLine(times).c_str());
        return 0;
    }
    const std::string& file = options->get("ics");
    std::string calendar = prayerTimesCalendar(place, day, *days, ve::Clock::instance().nowSeconds());
    if (!writeCommandFile(cmd, file, calendar)) return 1;
    if (file == "-") return 0;  // the standard output holds the calendar alone
    std::printf("Wrote the prayer times of %d day%s to %s\n", *days, *days == 1 ? "" : "s", file.c_str());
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
