#pragma once
// "velmira times": a month's or a Ramadan's timetable (--month YYYY-MM, --ramadan YEAR)
// as a table, CSV, JSON, iCalendar or PDF; any other "times" is the day's command.
#include <string>
#include <vector>

namespace velmira {

int runTimetableCommand(const std::vector<std::string>& args);

}  // namespace velmira
