#include "alarms/AlarmWaiter.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/log.h"

namespace velmira::alarms {

namespace {

const char* const kSettingsFiles[] = {"UserDefault.sqlite", "alarm-request.json"};
const char* const kZoneFiles[] = {"localtime", "timezone"};
const int kSettleMs = 300;  // a store commit is several writes: report it once

template <size_t N>
bool named(const char* name, const char* const (&names)[N]) {
    for (const char* n : names)
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

AlarmWaiter::AlarmWaiter(const std::string& settingsFolder, const std::string& zoneFolder) {
    timer_ = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    stop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    std::error_code ec;
    std::filesystem::create_directories(settingsFolder, ec);
    const uint32_t changes = IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;
    if (inotify_ >= 0) {
        settingsWatch_ = inotify_add_watch(inotify_, settingsFolder.c_str(), changes);
        if (!zoneFolder.empty()) zoneWatch_ = inotify_add_watch(inotify_, zoneFolder.c_str(), changes | IN_ATTRIB);
    }
    if (timer_ < 0 || settingsWatch_ < 0)
        ve::log("Alarms: cannot watch the clock or %s (%s)", settingsFolder.c_str(), std::strerror(errno));
}

AlarmWaiter::~AlarmWaiter() {
    closeFd(timer_);
    closeFd(inotify_);
    closeFd(signals_);
    closeFd(stop_);
}

void AlarmWaiter::stopOnSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    closeFd(signals_);
    signals_ = signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK);
}

void AlarmWaiter::requestStop() {
    uint64_t one = 1;
    if (stop_ >= 0) (void)!write(stop_, &one, sizeof one);
}

const char* AlarmWaiter::name(Wake wake) {
    switch (wake) {
        case Wake::Timer: return "timer";
        case Wake::ClockChanged: return "clock changed";
        case Wake::SettingsChanged: return "settings changed";
        case Wake::ZoneChanged: return "time zone changed";
        case Wake::Replies: return "replies";
        case Wake::Stop: return "stop";
    }
    return "";
}

// Reads the pending events; true when one concerns the settings files (`zone` set
// when one concerns the system's time zone).
bool AlarmWaiter::settingsEvent(int fd, bool* zone) {
    bool settings = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        for (char* p = buffer; p < buffer + n;) {
            auto* e = reinterpret_cast<inotify_event*>(p);
            if (e->len > 0) {
                if (e->wd == settingsWatch_ && named(e->name, kSettingsFiles)) settings = true;
                if (e->wd == zoneWatch_ && named(e->name, kZoneFiles)) *zone = true;
            }
            p += sizeof(inotify_event) + e->len;
        }
    }
    return settings;
}

AlarmWaiter::Wake AlarmWaiter::waitUntil(int64_t utcSeconds, int repliesDescriptor, int otherRepliesDescriptor) {
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(utcSeconds > 0 ? utcSeconds : 1);
    if (timer_ >= 0 && timerfd_settime(timer_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) != 0 &&
        errno == ECANCELED) {
        return Wake::ClockChanged;  // the clock was set since the last arming
    }
    for (;;) {
        pollfd fds[6] = {{stop_, POLLIN, 0},   {signals_, POLLIN, 0},          {timer_, POLLIN, 0},
                         {inotify_, POLLIN, 0}, {repliesDescriptor, POLLIN, 0}, {otherRepliesDescriptor, POLLIN, 0}};
        if (poll(fds, 6, -1) < 0) {
            if (errno == EINTR) continue;
            ve::log("Alarms: the wait failed (%s)", std::strerror(errno));
            return Wake::Stop;
        }
        if (fds[0].revents) {
            uint64_t count;
            (void)!read(stop_, &count, sizeof count);
            return Wake::Stop;
        }
        if (fds[1].revents) {
            signalfd_siginfo info;
            (void)!read(signals_, &info, sizeof info);
            return Wake::Stop;
        }
        if (fds[2].revents) {
            uint64_t expirations;
            if (read(timer_, &expirations, sizeof expirations) < 0 && errno == ECANCELED) return Wake::ClockChanged;
            return Wake::Timer;
        }
        if (fds[3].revents) {
            bool zone = false;
            bool settings = settingsEvent(inotify_, &zone);
            if (!settings && !zone) continue;
            // Let the writer finish: report once no event has come for a moment.
            pollfd quiet{inotify_, POLLIN, 0};
            while (poll(&quiet, 1, kSettleMs) > 0) settings = settingsEvent(inotify_, &zone) || settings;
            return settings ? Wake::SettingsChanged : Wake::ZoneChanged;
        }
        if (fds[4].revents || fds[5].revents) return Wake::Replies;
    }
}

}  // namespace velmira::alarms
