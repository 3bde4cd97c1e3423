#include "calendar/HijriCommand.h"

#include <cstdio>

#include "calendar/IslamicDate.h"
#include "core/GlobalVariables.h"

namespace velmira {

std::string hijriReport(const CivilDate& date, int correction) {
    int shownDay = IslamicDate::calcAbsGregorianDays(date.day, date.month, date.year) + correction;
    IslamicDate shown(shownDay);
    if (shown.year == 0) return {};
    ve::RefPtr<Holiday> next = IslamicDate::getNextHoliday(shown.day, shown.month, &shown);
    IslamicDate holiday(0);
    holiday.year = next->year;
    holiday.month = next->month;
    holiday.day = next->day;
    return shown.toString() + "\n" + next->name + "\n" + holiday.toString() + "\n" +
           std::to_string(holiday.getAbsDate() - shownDay) + "\n";
}

int runHijriCommand(const std::vector<std::string>& args) {
    quietLogForCommand();
    const char* cmd = "hijri";
    std::string error;
    auto options = CommandOptions::parse(args, {"date", "correction"}, error);
    if (!options) return commandError(cmd, error);
    auto date = options->date("date", error);
    auto correction = options->integer("correction", -10, 10, error);
    if (!error.empty()) return commandError(cmd, error);
    int days = correction ? *correction : GlobalVariables::getInstance()->hijriCorrection;
    std::string report = hijriReport(date ? *date : todayCivilDate(), days);
    if (report.empty()) return commandError(cmd, "the date lies before 1 Muharram 1 (19 July 622)");
    std::fputs(report.c_str(), stdout);
    return 0;
}

}  // namespace velmira
