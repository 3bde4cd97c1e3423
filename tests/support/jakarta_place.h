#pragma once
// Central Jakarta under the Kemenag method: the place of the timetable tests and benches.
#include "engine/services/time_zone.h"
#include "prayer/PrayerCommands.h"
#include "prayer/PrayerTimes.h"

namespace testing_support {

inline velmira::PrayerPlace jakartaPlace() {
    velmira::PrayerPlace place;
    place.latitude = -6.1754f;
    place.longitude = 106.8272f;
    place.zone = ve::TimeZone::find("Asia/Jakarta");
    place.method = PrayerTimes::Kemenag;
    return place;
}

}  // namespace testing_support
