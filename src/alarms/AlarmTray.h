#pragma once
// What the alarm service's tray indicator shows: the next prayer and the time left in
// its tooltip, today's five times, and the answers that apply now.
#include <cstdint>

#include "alarms/AlarmService.h"
#include "alarms/TrayIndicator.h"

namespace velmira::alarms {

TrayState alarmTrayState(const AlarmService& service, int64_t now);

}  // namespace velmira::alarms
