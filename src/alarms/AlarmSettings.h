#pragma once
// What the prayer alarm service needs to know, read from what the application keeps:
// its store (opened read-only for the moment of reading, never locked or written) and
// the hand-over file the exit writes (alarm-request.json), whose values count when it
// is newer than the store.
#include <string>

#include "prayer/PrayerCommands.h"
#include "prayer/Timetable.h"

namespace velmira::alarms {

// The five prayers with their switches, then imsak (the fasting alarms).
enum Prayer { Fajr, Dhuhr, Asr, Maghrib, Isha, Imsak };
constexpr int PrayerCount = 5;

struct AlarmSettings {
    PrayerPlace place;
    std::string placeName;
    bool enabled = true;                       // "adzanNotif", the master switch
    bool prayers[PrayerCount] = {true, true, true, true, true};  // "fajr" ... "isha"
    int earlierMinutes = 0;                    // 0..29: the reminder this many minutes before
    int sound = 1;                             // "adhanSound", a stored sound choice
    std::string soundFile;                     // "adhanSoundFile": the file chosen in the settings
    std::string fajrSoundFile;                 // "fajrSoundFile": Fajr's own file chosen there
    int language = 0;                          // 0 Indonesian, otherwise English
    bool imsak = true;                         // "imsakAlarm"
    int sahurMinutes = 0;                      // "sahurReminder": minutes before imsak, 0 none
    bool fastingEveryDay = false;              // "fastingAlarmsEveryDay": else only in Ramadan
    HijriReckoning hijri;                      // which days are Ramadan, as the calendar shows
};

// The store key of each prayer's switch ("imsak" for imsak).
const char* prayerKey(Prayer prayer);

// The settings as the application's files hold them now, in the program's writable
// folder. A store that cannot be read gives the defaults the application starts with.
AlarmSettings readAlarmSettings();

// Applies the hand-over file's JSON text (the "store" object the desktop host writes)
// over the settings; false when it is not such a text.
bool applyHandOver(AlarmSettings& settings, const std::string& json);

}  // namespace velmira::alarms
