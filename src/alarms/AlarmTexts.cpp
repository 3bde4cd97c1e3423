#include "alarms/AlarmTexts.h"

#include <cstdlib>
#include <filesystem>

#include "core/Function.h"
#include "core/GlobalVariables.h"
#include "core/i18n.h"
#include "engine/base/log.h"
#include "engine/services/config.h"
#include "orvlib/AppSettings.h"

namespace velmira::alarms {

namespace {

// The string tables of both languages, read once, apart from the application's
// current language.
const i18n& tables(int language) {
    static i18n loaded[2];
    const int which = language == 0 ? 0 : 1;
    if (loaded[which].loadedFiles.empty()) {
        loaded[which].setLanguage(which == 0 ? "ina" : "en");
        loaded[which].loadProperty("string");
    }
    return loaded[which];
}

std::string text(int language, const char* key) { return tables(language).getString(key); }

bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// A configured file name with "~/" for the home folder.
std::string configuredFile(const std::string& name) {
    std::string value = AppSettings::get(name.c_str());
    if (value.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        value = std::string(home ? home : "") + value.substr(1);
    }
    return value;
}

const char* const kThemeNames[] = {"alarm-clock-elapsed", "", "bell", "phone-incoming-call"};

}  // namespace

std::string alarmText(int language, const char* key) { return text(language, key); }

std::string fillText(std::string pattern, const std::string& name, const std::string& value) {
    return Function::fillPlaceholder(std::move(pattern), name, value);
}

std::string prayerName(Prayer prayer, int language) {
    static const char* const keys[] = {"fajr", "dhuhr", "asr", "magrib", "isha", "imsak"};
    return text(language, keys[prayer]);
}

NotificationText notificationText(const AlarmEvent& event, const AlarmSettings& settings) {
    const int lang = settings.language;
    const bool soon = event.isReminder();
    const bool imsak = event.prayer == Imsak;
    NotificationText out;
    out.summary = text(lang, imsak ? (soon ? "alarm_sahur_summary" : "alarm_imsak_summary")
                                   : (soon ? "alarm_soon_summary" : "alarm_now_summary"));
    out.body = text(lang, imsak ? (soon ? "alarm_sahur_body" : "alarm_imsak_body")
                                : (soon ? "alarm_soon_body" : "alarm_now_body"));
    for (std::string* s : {&out.summary, &out.body}) {
        *s = Function::fillPlaceholder(*s, "prayer", prayerName(event.prayer, lang));
        *s = Function::fillPlaceholder(*s, "time", prayerClock(event));
        *s = Function::fillPlaceholder(*s, "minutes", std::to_string(event.minutesBefore));
        *s = Function::fillPlaceholder(*s, "place", settings.placeName);
    }
    out.silence = text(lang, "alarm_silence");
    out.open = text(lang, "alarm_open");
    out.closeToSilence = text(lang, "alarm_close_to_silence");
    if (!soon && event.prayer == Fajr) {
        out.snooze = text(lang, "alarm_snooze");
        out.snoozeSummary = out.snooze;
        out.snoozeBody = Function::fillPlaceholder(text(lang, "alarm_snooze_body"), "prayer", prayerName(event.prayer, lang));
    }
    return out;
}

NotificationText sampleNotificationText(const AlarmEvent& event, const AlarmSettings& settings) {
    NotificationText out = notificationText(event, settings);
    out.body = out.summary + ": " + out.body;
    out.summary = text(settings.language, "alarm_test_summary");
    return out;
}

std::string themeSound(const std::string& name) {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        std::string dir = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        for (const char* ext : {".oga", ".ogg", ".wav"}) {
            std::string path = dir + "/sounds/freedesktop/stereo/" + name + ext;
            if (!dir.empty() && isFile(path)) return path;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

std::vector<SoundChoice> alarmSoundChoices(int language) {
    std::vector<SoundChoice> choices;
    auto add = [&](int stored, const char* key, const std::string& path, const std::string& suffix = {}) {
        if (stored != Silent && !isFile(path)) return;
        choices.push_back({stored, text(language, key) + suffix, path});
    };
    add(SystemAlarm, "alarm_sound_system", themeSound(kThemeNames[SystemAlarm]));
    const std::string& chosen = GlobalVariables::getInstance()->adhanSoundFile;
    const std::string own = isFile(chosen) ? chosen : configuredFile("alarm.sound_file");
    add(UserFile, "alarm_sound_file", own, ": " + std::filesystem::path(own).filename().string());
    add(Bell, "alarm_sound_bell", themeSound(kThemeNames[Bell]));
    add(Phone, "alarm_sound_phone", themeSound(kThemeNames[Phone]));
    add(Silent, "alarm_sound_silent", "");
    return choices;
}

std::string alarmSoundFor(const AlarmSettings& settings, Prayer prayer) {
    if (settings.sound == Silent) return {};
    // Fajr's file chosen in the settings, then a prayer's file of the configuration.
    if (prayer == Fajr && isFile(settings.fajrSoundFile)) return settings.fajrSoundFile;
    const std::string own = configuredFile(std::string("alarm.sound_file.") + prayerKey(prayer));
    if (isFile(own)) return own;
    if (!own.empty()) ve::log("Alarms: %s's sound file %s is not found", prayerKey(prayer), own.c_str());
    std::string path;
    if (settings.sound == UserFile) {
        path = isFile(settings.soundFile) ? settings.soundFile : configuredFile("alarm.sound_file");
        if (!path.empty() && !isFile(path)) ve::log("Alarms: the sound file %s is not found", path.c_str());
    } else if (settings.sound == Bell || settings.sound == Phone) {
        path = themeSound(kThemeNames[settings.sound]);
    }
    return isFile(path) ? path : themeSound(kThemeNames[SystemAlarm]);
}

}  // namespace velmira::alarms
