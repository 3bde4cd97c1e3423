#include "calendar/HijriCommand.h"

#include <algorithm>
#include <cstdio>

#include "calendar/IslamicDate.h"
#include "core/GlobalVariables.h"

namespace velmira {

namespace {
// The holiday's name as the calendar's holiday list writes it, in the current language.
std::string holidayName(const std::string& key) {
    for (const std::string& k : {key + "_c", key}) {
        std::string text = GlobalVariables::getString(k);
        if (!text.empty()) return text;
    }
    return key;
}
}  // namespace

std::string hijriReport(const CivilDate& date, int correction, const HijriCalendar& calendar) {
    int day = IslamicDate::calcAbsGregorianDays(date.day, date.month, date.year);
    IslamicDate shown = calendar.dateOf(day, correction);
    if (shown.year == 0) return {};
    ve::RefPtr<Holiday> next = IslamicDate::getNextHoliday(shown.day, shown.month, &shown);
    IslamicDate holiday(0);
    holiday.year = next->year;
    holiday.month = next->month;
    holiday.day = next->day;
    int daysTo = calendar.absDayOf(holiday.year, holiday.month, holiday.day) - (day + correction);
    return shown.toString() + "\n" + holidayName(next->name) + "\n" + holiday.toString() + "\n" +
           std::to_string(daysTo) + "\n";
}

namespace {
const char* const kUsage =
    "usage: velmira hijri [--date YYYY-MM-DD] [--calendar tabular|ummalqura|mabims|khgt]\n"
    "                     [--correction N] [--lang id|en]\n"
    "The Hijri date of a day (today without --date), then the next holiday, its date and\n"
    "the days to it.\n"
    "  --calendar    tabular    the arithmetical calendar (30-year cycle)\n"
    "                ummalqura  the Umm al-Qura table of Saudi Arabia, its rule beyond 1500 AH\n"
    "                mabims     the MABIMS criteria over Indonesia, Malaysia, Brunei or Singapore\n"
    "                           (the stored place's country; another country: the place itself)\n"
    "                khgt       Muhammadiyah's global calendar (wujudul hilal before 1447 AH)\n"
    "                Without it: the stored choice, else the place's country (Indonesia,\n"
    "                Malaysia, Brunei, Singapore: mabims; elsewhere: ummalqura).\n"
    "  --correction  days added to the date, -10 to 10 (default: the stored correction)\n"
    "  --lang        the language of the month and holiday names (default: the stored one)\n";
}  // namespace

int runHijriCommand(const std::vector<std::string>& args) {
    quietLogForCommand();
    const char* cmd = "hijri";
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string error;
    auto options = CommandOptions::parse(args, {"date", "calendar", "correction", "lang"}, error);
    if (!options) return commandError(cmd, error);
    auto date = options->date("date", error);
    auto correction = options->integer("correction", -10, 10, error);
    if (!error.empty()) return commandError(cmd, error);
    std::string lang = options->has("lang") ? options->get("lang") : "";
    if (!lang.empty() && lang != "id" && lang != "en") return commandError(cmd, "--lang " + lang + " is not id or en");
    std::optional<HijriCalendarKind> kind;
    if (options->has("calendar")) {
        kind = parseHijriCalendar(options->get("calendar"));
        if (!kind)
            return commandError(cmd, "--calendar " + options->get("calendar") + " is not tabular, ummalqura, mabims or khgt");
    }
    GlobalVariables* settings = GlobalVariables::getInstance();
    if (!lang.empty()) {
        settings->language = lang == "id" ? 0 : 1;
        settings->refreshLanguage();
    }
    HijriCalendar calendar = HijriCalendar::fromSettings(*settings);
    if (kind) calendar = HijriCalendar(*kind, {settings->countryId, settings->latitude, settings->longitude});
    int days = correction ? *correction : settings->hijriCorrection;
    std::string report = hijriReport(date ? *date : todayCivilDate(), days, calendar);
    if (report.empty()) return commandError(cmd, "the date lies before 1 Muharram 1 (19 July 622)");
    std::fputs(report.c_str(), stdout);
    return 0;
}

}  // namespace velmira
