#pragma once
// The prayer alarm service: what is announced when. It keeps the coming events of
// the settings, announces each one at its time through the notifier (the prayer
// itself with its sound), says nothing twice, announces a little late what a sleep
// or a jump of the clock made it miss, and skips what is long past.
// Time is given to it (Unix seconds), so that it runs on any clock.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "alarms/AlarmSchedule.h"
#include "alarms/AlarmSound.h"
#include "alarms/AlarmWaiter.h"
#include "alarms/Notifier.h"
#include "alarms/TrayIndicator.h"

namespace velmira::alarms {

class AlarmService {
public:
    AlarmService(Notifier& notifier, AlarmSound& sound);

    // New settings: the coming events are computed again. After the first settings,
    // events already due when they change are not announced for them.
    void setSettings(const AlarmSettings& settings, int64_t now);
    const AlarmSettings& settings() const { return settings_; }
    // How late an announcement may be (default 5 minutes).
    void setLateSeconds(int64_t seconds) { lateSeconds_ = seconds; }
    // Whether the Sun's passages over the Kaaba are announced (the minute of each of
    // their two days, where the Sun is up at the place; default on).
    void setAnnounceKaabaDays(bool on) { kaabaDays_ = on; }

    // Announces what is due at `now` and ends a sound that has finished.
    void wake(int64_t now);
    // When wake() has something to do next (>= now).
    int64_t nextWake(int64_t now) const;
    // A reply of the notification service at `now`: the silence button (or the
    // notification dismissed) ends the sound it belongs to; snooze ends it and
    // announces the prayer again in five minutes; the notification clicked opens the
    // window (through the opener).
    void reply(Notifier::Reply reply, uint32_t id, int64_t now);
    static constexpr int64_t kSnoozeSeconds = 300;
    // What opens the application's window (the default action).
    void setWindowOpener(std::function<void()> opener) { openWindow_ = std::move(opener); }

    // The answers without a notification (the tray menu): the sound playing now, and
    // whether the last prayer sounded can be snoozed (Fajr, for half an hour).
    bool soundPlaying() const { return sound_.playing(); }
    bool canSnooze(int64_t now) const;
    void silence() { sound_.stop(); }
    void snooze(int64_t now);
    // "Silence today's alarms": nothing more is announced for the place's current day
    // (the sound playing ends too) until resume() or the next day.
    void silenceToday(int64_t now);
    void resume() { silencedDay_ = {}; }
    bool silencedToday(int64_t now) const;

    // The events from now on, as far as they are computed (at least a day).
    std::vector<AlarmEvent> upcoming(int64_t now) const;

    struct Record {
        AlarmEvent event;
        int64_t at = 0;        // when it was announced or skipped
        bool skipped = false;  // long past when noticed
    };
    const std::vector<Record>& history() const { return history_; }

private:
    void computeFrom(int64_t now);
    void announceKaaba(int64_t at, int64_t now);
    void announce(const AlarmEvent& event, int64_t now);
    void sound(const AlarmEvent& event, int64_t now);

    Notifier& notifier_;
    AlarmSound& sound_;
    AlarmSettings settings_;
    bool haveSettings_ = false;
    int64_t lateSeconds_ = 300;
    std::vector<AlarmEvent> events_;
    bool kaabaDays_ = true;
    std::vector<int64_t> kaabaTimes_;  // the Kaaba passages' minutes in the computed stretch
    int64_t windowStart_ = 0, windowEnd_ = 0;
    std::map<int64_t, int64_t> done_;  // event key -> its instant, for the last days
    std::vector<Record> history_;
    int64_t soundEnds_ = 0;
    uint32_t soundNotification_ = 0;
    AlarmEvent soundEvent_;    // the prayer the sound belongs to
    int64_t soundStarted_ = 0;
    int64_t snoozeUntil_ = 0;  // when the snoozed prayer is announced again; 0: none
    AlarmEvent snoozed_;
    std::function<void()> openWindow_;
    CivilDate silencedDay_;  // year 0: none
};

// The service's loop: reads the settings with `read`, then sleeps in `waiter` from
// event to event, reading them again when their files change; ends on Stop or when
// the notification service goes away (the session ended). `now` gives the time. With
// a tray indicator its calls are answered too, and while a tray host shows it, its
// tooltip's time left is brought up to date each minute.
int runAlarmLoop(AlarmService& service, AlarmWaiter& waiter, Notifier& notifier,
                 const std::function<AlarmSettings()>& read, const std::function<int64_t()>& now,
                 TrayIndicator* tray = nullptr);

}  // namespace velmira::alarms
