#include "alarms/AlarmService.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "alarms/AlarmTexts.h"
#include "engine/base/log.h"
#include "prayer/Astronomy.h"
#include "prayer/QiblaSun.h"

namespace velmira::alarms {

namespace {
const int64_t kDay = 86400;
const int64_t kAhead = 2 * kDay;  // how far the events are computed
const int64_t kKept = 3 * kDay;   // how long announced events are remembered
const int64_t kSnoozeWithin = 1800;  // how long after its sound a prayer can be snoozed
// The same day, and a day at all (an unset date is none).
bool sameDay(const CivilDate& a, const CivilDate& b) { return a.year != 0 && a == b; }
}  // namespace

AlarmService::AlarmService(Notifier& notifier, AlarmSound& sound) : notifier_(notifier), sound_(sound) {}

void AlarmService::computeFrom(int64_t now) {
    windowStart_ = now - lateSeconds_ - 60;
    windowEnd_ = now + kAhead;
    events_ = alarmEvents(settings_, windowStart_, windowEnd_);
    kaabaTimes_.clear();
    if (!kaabaDays_ || !settings_.enabled) return;
    const CivilDate first = settings_.place.dateAt(windowStart_);
    for (int year : {first.year, first.year + 1})
        for (const auto& passage : qibla::kaabaPassages(year))
            for (const auto& transit : {passage.before, passage.after}) {
                const int64_t at = (astronomy::unixSeconds(transit.jdUT) + 30) / 60 * 60;
                if (at >= windowStart_ && at < windowEnd_ &&
                    qibla::sunAltitudeAt(transit.jdUT, settings_.place.latitude, settings_.place.longitude) > 0)
                    kaabaTimes_.push_back(at);
            }
}

// "The Sun stands over the Kaaba": every upright shadow points away from the Qibla.
void AlarmService::announceKaaba(int64_t at, int64_t now) {
    if (now - at > lateSeconds_) return;
    ve::log("Alarms: the Sun stands over the Kaaba");
    NotificationText text;
    text.summary = alarmText(settings_.language, "alarm_kaaba_summary");
    text.body = alarmText(settings_.language, "alarm_kaaba_body");
    text.open = alarmText(settings_.language, "alarm_open");
    notifier_.notify(text);
}

void AlarmService::setSettings(const AlarmSettings& settings, int64_t now) {
    settings_ = settings;
    computeFrom(now);
    if (haveSettings_) {
        // What fell due before the change belongs to the old settings.
        for (const auto& e : events_)
            if (e.utc <= now) done_.emplace(e.key(), e.utc);
    }
    haveSettings_ = true;
}

void AlarmService::wake(int64_t now) {
    if (!haveSettings_) return;
    // The clock may have jumped either way, or the stretch computed be used up.
    if (now < windowStart_ + lateSeconds_ || now >= windowEnd_ - kDay) computeFrom(now);
    for (const auto& e : events_) {
        if (e.utc > now) break;
        if (!done_.emplace(e.key(), e.utc).second) continue;  // said already
        if (sameDay(e.day, silencedDay_)) {
            ve::log("Alarms: %s silenced with today's alarms", scheduleLine(e).c_str());
            history_.push_back({e, now, true});
            continue;
        }
        if (now - e.utc > lateSeconds_) {
            ve::log("Alarms: skipped %s (%lld s late)", scheduleLine(e).c_str(), static_cast<long long>(now - e.utc));
            history_.push_back({e, now, true});
            continue;
        }
        announce(e, now);
    }
    for (int64_t at : kaabaTimes_)
        if (at <= now && done_.emplace(at * 16 + 15, at).second) announceKaaba(at, now);
    if (snoozeUntil_ != 0 && now >= snoozeUntil_) {
        snoozeUntil_ = 0;
        ve::log("Alarms: %s again after the snooze", scheduleLine(snoozed_).c_str());
        sound(snoozed_, now);
    }
    for (auto it = done_.begin(); it != done_.end();) it = it->second < now - kKept ? done_.erase(it) : std::next(it);
    if (sound_.playing() && now >= soundEnds_) sound_.stop();
}

void AlarmService::announce(const AlarmEvent& event, int64_t now) {
    ve::log("Alarms: %s", scheduleLine(event).c_str());
    history_.push_back({event, now, false});
    sound(event, now);
}

// The notification of the event and, at the prayer itself, its sound.
void AlarmService::sound(const AlarmEvent& event, int64_t now) {
    NotificationText text = notificationText(event, settings_);
    // A reminder is a notification only, but the sahur reminder is there to wake.
    const bool sounds = !event.isReminder() || event.prayer == Imsak;
    const std::string file = sounds ? alarmSoundFor(settings_, event.prayer) : std::string();
    text.sounding = !file.empty();
    if (!text.sounding) text.snooze.clear();  // nothing to snooze
    const uint32_t id = notifier_.notify(text);
    if (file.empty()) return;
    const double seconds = sound_.play(file);
    if (seconds > 0) {
        soundEnds_ = now + static_cast<int64_t>(std::ceil(seconds));
        soundNotification_ = id;
        soundEvent_ = event;
        soundStarted_ = now;
    }
}

int64_t AlarmService::nextWake(int64_t now) const {
    int64_t next = windowEnd_ - kDay;  // the point at which the next stretch is computed
    for (const auto& e : events_) {
        if (e.utc > now && !done_.count(e.key())) {
            next = std::min(next, e.utc);
            break;
        }
        if (e.utc <= now && !done_.count(e.key())) return now;
    }
    if (sound_.playing()) next = std::min(next, soundEnds_);
    if (snoozeUntil_ != 0) next = std::min(next, snoozeUntil_);
    for (int64_t at : kaabaTimes_)
        if (at > now && !done_.count(at * 16 + 15)) next = std::min(next, at);
        else if (at <= now && !done_.count(at * 16 + 15)) next = now;
    return std::max(next, now);
}

void AlarmService::reply(Notifier::Reply reply, uint32_t id, int64_t now) {
    if (reply == Notifier::Reply::Open) {
        if (openWindow_) openWindow_();
        return;
    }
    if (id != soundNotification_ && soundNotification_ != 0) return;  // another notification's answer
    if (reply == Notifier::Reply::Snooze) snooze(now);
    else if (sound_.playing()) sound_.stop();
}

bool AlarmService::canSnooze(int64_t now) const {
    return soundStarted_ != 0 && soundEvent_.prayer == Fajr && now - soundStarted_ < kSnoozeWithin;
}

void AlarmService::snooze(int64_t now) {
    if (!canSnooze(now)) return;
    sound_.stop();
    snoozed_ = soundEvent_;
    snoozeUntil_ = now + kSnoozeSeconds;
}

std::vector<AlarmEvent> AlarmService::upcoming(int64_t now) const {
    std::vector<AlarmEvent> out;
    for (const auto& e : events_)
        if (e.utc >= now && !done_.count(e.key())) out.push_back(e);
    return out;
}

void AlarmService::silenceToday(int64_t now) {
    silencedDay_ = settings_.place.dateAt(now);
    snoozeUntil_ = 0;
    sound_.stop();
}

bool AlarmService::silencedToday(int64_t now) const { return sameDay(settings_.place.dateAt(now), silencedDay_); }

int runAlarmLoop(AlarmService& service, AlarmWaiter& waiter, Notifier& notifier,
                 const std::function<AlarmSettings()>& read, const std::function<int64_t()>& now,
                 TrayIndicator* tray) {
    service.setSettings(read(), now());
    auto replies = [&](Notifier::Reply r, uint32_t id) { service.reply(r, id, now()); };
    for (;;) {
        if (!notifier.dispatch(replies)) {
            ve::log("Alarms: the notification service is gone; the session has ended");
            return 0;
        }
        if (tray) tray->dispatch();
        service.wake(now());
        int64_t next = service.nextWake(now());
        if (tray) {
            tray->refresh();
            if (tray->registered()) next = std::min(next, (now() / 60 + 1) * 60);
        }
        const auto wake = waiter.waitUntil(next, notifier.descriptor(), tray ? tray->descriptor() : -1);
        switch (wake) {
            case AlarmWaiter::Wake::Stop: return 0;
            case AlarmWaiter::Wake::SettingsChanged:
            case AlarmWaiter::Wake::ZoneChanged:
                tzset();
                service.setSettings(read(), now());
                break;
            case AlarmWaiter::Wake::ClockChanged:
                ve::log("Alarms: the system clock was set");
                break;
            default: break;
        }
    }
}

}  // namespace velmira::alarms
