#include "calendar/HijriCommand.h"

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

std::string hijriReport(const CivilDate& date, int correction) {
    int shownDay = IslamicDate::calcAbsGregorianDays(date.day, date.month, date.year) + correction;
    IslamicDate shown(shownDay);
    if (shown.year == 0) return {};
    ve::RefPtr<Holiday> next = IslamicDate::getNextHoliday(shown.day, shown.month, &shown);
    IslamicDate holiday(0);
    holiday.year = next->year;
    holiday.month = next->month;
    holiday.day = next->day;
    return shown.toString() + "\n" + holidayName(next->name) + "\n" + holiday.toString() + "\n" +
           std::to_string(holiday.getAbsDate() - shownDay) + "\n";
}

int runHijriCommand(const std::vector<std::string>& args) {
    quietLogForCommand();
    const char* cmd = "hijri";
    std::string error;
    auto options = CommandOptions::parse(args, {"date", "correction", "lang"}, error);
    if (!options) return commandError(cmd, error);
    auto date = options->date("date", error);
    auto correction = options->integer("correction", -10, 10, error);
    if (!error.empty()) return commandError(cmd, error);
    std::string lang = options->has("lang") ? options->get("lang") : "";
    if (!lang.empty() && lang != "id" && lang != "en") return commandError(cmd, "--lang " + lang + " is not id or en");
    GlobalVariables* settings = GlobalVariables::getInstance();
    if (!lang.empty()) {
        settings->language = lang == "id" ? 0 : 1;
        settings->refreshLanguage();
    }
    int days = correction ? *correction : settings->hijriCorrection;
    std::string report = hijriReport(date ? *date : todayCivilDate(), days);
    if (report.empty()) return commandError(cmd, "the date lies before 1 Muharram 1 (19 July 622)");
    std::fputs(report.c_str(), stdout);
    return 0;
}

}  // namespace velmira
