#include "alarms/AlarmService.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/base/log.h"

namespace velmira::alarms {

namespace {
const int64_t kDay = 86400;
const int64_t kAhead = 2 * kDay;  // how far the events are computed
const int64_t kKept = 3 * kDay;   // how long announced events are remembered
}  // namespace

AlarmService::AlarmService(Notifier& notifier, AlarmSound& sound) : notifier_(notifier), sound_(sound) {}

void AlarmService::computeFrom(int64_t now) {
    windowStart_ = now - lateSeconds_ - 60;
    windowEnd_ = now + kAhead;
    events_ = alarmEvents(settings_, windowStart_, windowEnd_);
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
        if (now - e.utc > lateSeconds_) {
            ve::log("Alarms: skipped %s (%lld s late)", scheduleLine(e).c_str(), static_cast<long long>(now - e.utc));
            history_.push_back({e, now, true});
            continue;
        }
        announce(e, now);
    }
    for (auto it = done_.begin(); it != done_.end();) it = it->second < now - kKept ? done_.erase(it) : std::next(it);
    if (sound_.playing() && now >= soundEnds_) sound_.stop();
}

void AlarmService::announce(const AlarmEvent& event, int64_t now) {
    ve::log("Alarms: %s", scheduleLine(event).c_str());
    history_.push_back({event, now, false});
    const uint32_t id = notifier_.notify(notificationText(event, settings_));
    // A reminder is a notification only, but the sahur reminder is there to wake.
    if (event.isReminder() && event.prayer != Imsak) return;
    const double seconds = sound_.play(alarmSoundFor(settings_, event.prayer));
    if (seconds > 0) {
        soundEnds_ = now + static_cast<int64_t>(std::ceil(seconds));
        soundNotification_ = id;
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
    return std::max(next, now);
}

void AlarmService::reply(Notifier::Reply, uint32_t id) {
    if (sound_.playing() && (id == soundNotification_ || soundNotification_ == 0)) sound_.stop();
}

std::vector<AlarmEvent> AlarmService::upcoming(int64_t now) const {
    std::vector<AlarmEvent> out;
    for (const auto& e : events_)
        if (e.utc >= now && !done_.count(e.key())) out.push_back(e);
    return out;
}

int runAlarmLoop(AlarmService& service, AlarmWaiter& waiter, Notifier& notifier,
                 const std::function<AlarmSettings()>& read, const std::function<int64_t()>& now) {
    service.setSettings(read(), now());
    auto replies = [&](Notifier::Reply r, uint32_t id) { service.reply(r, id); };
    for (;;) {
        if (!notifier.dispatch(replies)) {
            ve::log("Alarms: the notification service is gone; the session has ended");
            return 0;
        }
        service.wake(now());
        const auto wake = waiter.waitUntil(service.nextWake(now()), notifier.descriptor());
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
