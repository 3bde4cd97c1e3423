#pragma once
// What the alarm service says and plays: the notification texts in the user's
// language, and the sound choices with the file each plays.
#include <string>
#include <vector>

#include "alarms/AlarmSchedule.h"

namespace velmira::alarms {

// The string table's text of `key` in the language (0 Indonesian, otherwise English),
// apart from the application's current language.
std::string alarmText(int language, const char* key);
// The pattern with every "{name}" replaced by the value.
std::string fillText(std::string pattern, const std::string& name, const std::string& value);

// The prayer's name in the language (0 Indonesian, otherwise English).
std::string prayerName(Prayer prayer, int language);

struct NotificationText {
    std::string summary;
    std::string body;
    std::string silence;  // the label of the button that silences the sound
    std::string snooze;   // the label of the snooze button (Fajr); empty: none
    std::string open;     // the label of the default action, which opens the window
    bool sounding = false;  // the service plays its own sound with it
    // Where the notification service shows no buttons: the line added to the body
    // (dismissing silences), and the second notification whose dismissal snoozes.
    std::string closeToSilence;
    std::string snoozeSummary, snoozeBody;
};
NotificationText notificationText(const AlarmEvent& event, const AlarmSettings& settings);
// The sample of "velmira alarms --test": a title saying so, the event's texts as body.
NotificationText sampleNotificationText(const AlarmEvent& event, const AlarmSettings& settings);

// The sound choices ("adhanSound" holds `stored`). No recorded call to prayer ships
// with the program: the choices are the sounds found on this computer.
enum SoundChoiceId { SystemAlarm = 0, UserFile = 1, Bell = 2, Phone = 3, Silent = 4 };
struct SoundChoice {
    int stored = 0;     // the value kept in "adhanSound"
    std::string name;   // in the language asked for
    std::string path;   // the file it plays; empty for Silent
};
// The choices whose sound is found (the file chosen in the settings, else the
// configured one, for "your sound file"), in list order, named in the language: a settings
// list shows `name` and stores `stored` of the row chosen.
std::vector<SoundChoice> alarmSoundChoices(int language);
// The file played at the prayer: Fajr's file chosen in the settings, else the prayer's
// own file (alarm.sound_file.<prayer>) when set and found, else the chosen sound (for
// "your sound file" the file chosen in the settings, else alarm.sound_file); a choice
// whose file is missing falls back to the system alarm sound. Empty: silent.
std::string alarmSoundFor(const AlarmSettings& settings, Prayer prayer);

// A file of the freedesktop sound theme ("alarm-clock-elapsed"), searched in
// $XDG_DATA_DIRS; empty when the theme is not installed.
std::string themeSound(const std::string& name);

}  // namespace velmira::alarms
