#pragma once
// "velmira alarms": the prayer alarm service and its switches.
#include <string>
#include <vector>

namespace velmira {

int runAlarmsCommand(const std::vector<std::string>& args);

}  // namespace velmira
