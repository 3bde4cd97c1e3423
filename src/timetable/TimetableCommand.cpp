#include "timetable/TimetableCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/CommandOptions.h"
#include "core/GlobalVariables.h"
#include "engine/services/clock.h"
#include "prayer/PrayerCommands.h"
#include "prayer/TimetableFormats.h"
#include "timetable/TimetablePdf.h"

namespace velmira {

namespace {

const char* const kUsage =
    "       velmira times --month YYYY-MM | --ramadan YEAR [--calendar C] [--correction N]\n"
    "                     [place options as above] [--format table|csv|json|ics|pdf] [--out FILE] [--lang id|en]\n"
    "  A month's timetable, or the month of Ramadan of a Hijri year (1 Ramadan to the day before\n"
    "  1 Syawal), one row a day: the date, the Hijri date, Imsak, Fajr, Sunrise, Dhuha, Dhuhr, Asr,\n"
    "  Maghrib, Isha. --calendar names the Hijri calendar (tabular, ummalqura, mabims, khgt; the\n"
    "  saved one by default), --correction moves it by days (-10 to 10; the saved correction by\n"
    "  default). PDF needs --out.\n";

bool given(const std::vector<std::string>& args, const char* option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

// "YYYY-MM", years 1 to 9999.
bool parseMonth(const std::string& text, int& year, int& month) {
    if (text.size() != 7 || text[4] != '-') return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 4 && (text[i] < '0' || text[i] > '9')) return false;
    year = std::atoi(text.substr(0, 4).c_str());
    month = std::atoi(text.substr(5).c_str());
    return year >= 1 && month >= 1 && month <= 12;
}

}  // namespace

int runTimetableCommand(const std::vector<std::string>& args) {
    if (given(args, "--help")) {
        const int status = runTimesCommand(args);
        std::fputs(kUsage, stdout);
        return status;
    }
    if (!given(args, "--month") && !given(args, "--ramadan")) return runTimesCommand(args);

    quietLogForCommand();
    const char* cmd = "times";
    std::string error;
    auto options = CommandOptions::parse(args,
                                         {"lat", "lon", "tz", "zone", "method", "juristic", "elevation", "month",
                                          "ramadan", "calendar", "correction", "format", "out", "lang"},
                                         error);
    if (!options) return commandError(cmd, error);
    if (options->has("month") && options->has("ramadan")) return commandError(cmd, "--month and --ramadan exclude each other");
    int year = 0, month = 0;
    if (options->has("month") && !parseMonth(options->get("month"), year, month))
        return commandError(cmd, "--month " + options->get("month") + " is not a month YYYY-MM");
    auto ramadan = options->integer("ramadan", 1, 9000, error);
    auto correction = options->integer("correction", -10, 10, error);
    if (!error.empty()) return commandError(cmd, error);
    const std::string format = options->has("format") ? options->get("format") : "table";
    if (format != "table" && format != "csv" && format != "json" && format != "ics" && format != "pdf")
        return commandError(cmd, "--format " + format + " is not one of table, csv, json, ics, pdf");
    if (format == "pdf" && !options->has("out")) return commandError(cmd, "--format pdf needs --out FILE");
    const std::string lang = options->has("lang") ? options->get("lang") : "";
    if (!lang.empty() && lang != "id" && lang != "en") return commandError(cmd, "--lang " + lang + " is not id or en");

    GlobalVariables* settings = GlobalVariables::getInstance();
    HijriReckoning reckoning = settingsReckoning(*settings);
    if (correction) reckoning.correction = *correction;
    if (options->has("calendar")) {
        auto kind = parseHijriCalendar(options->get("calendar"));
        if (!kind)
            return commandError(cmd, "--calendar " + options->get("calendar") +
                                         " is not one of tabular, ummalqura, mabims, khgt");
        reckoning.calendar = *kind;
    }
    auto place = placeFromOptions(*options, error);
    if (!place) return commandError(cmd, error);
    if (!lang.empty()) {
        settings->language = lang == "id" ? 0 : 1;
        settings->refreshLanguage();
    }

    const Timetable table = ramadan ? ramadanTimetable(*place, *ramadan, reckoning)
                                    : monthTimetable(*place, year, month, reckoning);
    if (table.days.empty()) return commandError(cmd, "no such Hijri year in the calendar");
    const int64_t now = ve::Clock::instance().nowSeconds();
    std::string content;
    if (format == "pdf") {
        // The saved place carries its name; a place given by coordinates has none.
        TimetablePrint print{&table, &*place, options->has("lat") ? "" : settings->locationName, place->dateAt(now)};
        if (!writeTimetablePdf(print, options->get("out"), error)) {
            std::fprintf(stderr, "velmira times: %s\n", error.c_str());
            return 1;
        }
    } else {
        content = format == "csv"    ? timetableCsv(table)
                  : format == "json" ? timetableJson(table, *place)
                  : format == "ics"  ? prayerTimesCalendar(*place, table.days.front().date,
                                                           static_cast<int>(table.days.size()), now)
                                     : timetableText(table, *place);
        if (!options->has("out")) {
            std::fputs(content.c_str(), stdout);
            return 0;
        }
        if (!writeCommandFile(cmd, options->get("out"), content)) return 1;
        if (options->get("out") == "-") return 0;  // the standard output holds the timetable alone
    }
    std::printf("Wrote %s (%zu day%s) to %s\n", timetableTitle(table).c_str(), table.days.size(),
                table.days.size() == 1 ? "" : "s", options->get("out").c_str());
    return 0;
}

}  // namespace velmira
