#pragma once
// "velmira hijri": the Hijri date of a day and the next holiday after it.
#include <string>
#include <vector>

#include "calendar/HijriCalendar.h"
#include "core/CommandOptions.h"

namespace velmira {

// The command's four lines: the corrected Hijri date of the calendar, the next holiday's
// name in the current language, its Hijri date and the number of days to it. Empty for a
// day before the Hijri era.
std::string hijriReport(const CivilDate& date, int correction, const HijriCalendar& calendar);

int runHijriCommand(const std::vector<std::string>& args);

}  // namespace velmira
