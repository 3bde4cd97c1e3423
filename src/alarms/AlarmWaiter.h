#pragma once
// The alarm service's sleep: one wait on a real-time timer set for the next event
// (woken early when the system clock is set, so that a jump of the clock is noticed),
// on the files of the settings (the store and the hand-over), on the system's time
// zone (/etc/localtime, /etc/timezone), on the notifier's replies and on the signals
// that end the service. Nothing runs in between.
#include <cstdint>
#include <string>

namespace velmira::alarms {

class AlarmWaiter {
public:
    enum class Wake { Timer, ClockChanged, SettingsChanged, ZoneChanged, Replies, Stop };

    // Watches `settingsFolder` (created when missing) and `zoneFolder`.
    explicit AlarmWaiter(const std::string& settingsFolder, const std::string& zoneFolder = "/etc");
    ~AlarmWaiter();
    AlarmWaiter(const AlarmWaiter&) = delete;
    AlarmWaiter& operator=(const AlarmWaiter&) = delete;

    // SIGTERM, SIGINT and SIGHUP end the wait with Stop instead of ending the process.
    void stopOnSignals();
    // Ends the wait in progress (or the next one) with Stop; any thread may call it.
    void requestStop();

    // Sleeps until the system clock reaches utcSeconds (at once when it has), or
    // until one of the other things happens; a change of the settings files is
    // reported once the writes have settled.
    // Replies: one of the two descriptors (the notifier's, the tray's) became readable.
    Wake waitUntil(int64_t utcSeconds, int repliesDescriptor = -1, int otherRepliesDescriptor = -1);

    static const char* name(Wake wake);

private:
    bool settingsEvent(int fd, bool* zone);
    int timer_ = -1;
    int inotify_ = -1;
    int signals_ = -1;
    int stop_ = -1;
    int settingsWatch_ = -1;
    int zoneWatch_ = -1;
};

}  // namespace velmira::alarms
