#include "alarms/AlarmTray.h"

#include "alarms/AlarmTexts.h"

namespace velmira::alarms {

namespace {

bool sameDate(const CivilDate& a, const CivilDate& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::string timeLeft(int64_t seconds, int lang) {
    const int64_t minutes = (seconds + 59) / 60;
    std::string text = alarmText(lang, minutes >= 60 ? "tray_hours_minutes" : "tray_minutes");
    text = fillText(text, "h", std::to_string(minutes / 60));
    return fillText(text, "m", std::to_string(minutes % 60));
}

}  // namespace

TrayState alarmTrayState(const AlarmService& service, int64_t now) {
    const AlarmSettings& settings = service.settings();
    const int lang = settings.language;
    TrayState s;
    s.title = alarmText(lang, "tray_title");
    s.silence = alarmText(lang, "alarm_silence");
    s.snooze = alarmText(lang, "alarm_snooze");
    s.canSilence = service.soundPlaying();
    s.canSnooze = service.canSnooze(now);
    s.open = alarmText(lang, "alarm_open");
    s.silenceToday = alarmText(lang, "tray_silence_today");
    s.resume = alarmText(lang, "tray_resume");
    s.silencedToday = service.silencedToday(now);
    s.stop = alarmText(lang, "tray_stop");

    // Today's five times at the place, whichever are announced.
    AlarmSettings all = settings;
    all.enabled = true;
    all.earlierMinutes = 0;
    for (bool& on : all.prayers) on = true;
    const CivilDate today = settings.place.dateAt(now);
    for (const auto& e : alarmEvents(all, now - 2 * 86400, now + 2 * 86400))
        if (sameDate(e.day, today)) s.times.push_back(prayerName(e.prayer, lang) + "  " + prayerClock(e));

    if (!settings.enabled) {
        s.tooltip = alarmText(lang, "tray_off");
    } else {
        s.tooltip = alarmText(lang, "tray_none");
        for (const auto& e : service.upcoming(now)) {
            if (e.isReminder()) continue;
            s.tooltip = fillText(alarmText(lang, "tray_next"), "prayer", prayerName(e.prayer, lang));
            s.tooltip = fillText(s.tooltip, "time", prayerClock(e));
            s.tooltip = fillText(s.tooltip, "left", timeLeft(e.prayerUtc - now, lang));
            break;
        }
        if (s.silencedToday) s.tooltip += "\n" + alarmText(lang, "tray_silenced");
    }
    return s;
}

}  // namespace velmira::alarms
