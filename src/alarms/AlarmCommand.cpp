#include "alarms/AlarmCommand.h"

#include <cstdio>

#include "alarms/AlarmInstance.h"
#include "alarms/AlarmService.h"
#include "alarms/AlarmTray.h"
#include "alarms/DbusNotifier.h"
#include "core/CommandOptions.h"
#include "engine/base/log.h"
#include "engine/services/clock.h"
#include "engine/services/config.h"
#include "engine/services/file_utils.h"

namespace velmira {

using namespace alarms;

namespace {

const char* const kUsage =
    "usage: velmira alarms               the prayer alarm service (one per user)\n"
    "       velmira alarms --enable      start it now and at every login\n"
    "       velmira alarms --disable     end it and start it no more\n"
    "       velmira alarms --list [--days N]   the announcements of N days (default 1)\n"
    "       velmira alarms --test        one sample notification now, with the sound\n";

int64_t now() { return ve::Clock::instance().nowSeconds(); }

int64_t lateSeconds() { return 60 * std::max(0, ve::Config::instance().getInt("alarm.late_minutes", 5)); }

int runService() {
    long holder = 0;
    auto lock = InstanceLock::acquire(instanceLockPath(), &holder);
    if (!lock) {
        std::printf("velmira alarms: the alarm service runs already (process %ld)\n", holder);
        return 0;
    }
    DbusNotifier notifier;
    AlarmSound sound;
    AlarmService service(notifier, sound);
    service.setLateSeconds(lateSeconds());
    service.setAnnounceKaabaDays(ve::Config::instance().getInt("alarm.kaaba_days", 1) != 0);
    const auto openWindow = [] {
        if (!startApart({})) ve::log("Alarms: the window could not be opened");
    };
    service.setWindowOpener(openWindow);
    AlarmWaiter waiter(ve::FileUtils::instance().writablePath());
    waiter.stopOnSignals();
    // The tray menu answers as the notification's buttons do, for desktops whose
    // notifications show none.
    TrayIndicator tray([&] { return alarmTrayState(service, now()); },
                       [&](TrayAction action) {
                           switch (action) {
                               case TrayAction::Open: openWindow(); break;
                               case TrayAction::Silence: service.silence(); break;
                               case TrayAction::Snooze: service.snooze(now()); break;
                               case TrayAction::SilenceToday: service.silenceToday(now()); break;
                               case TrayAction::Resume: service.resume(); break;
                               case TrayAction::Stop: waiter.requestStop(); break;
                           }
                       });
    int status = runAlarmLoop(service, waiter, notifier, readAlarmSettings, now, &tray);
    sound.stop();
    return status;
}

int listSchedule(int days) {
    const AlarmSettings settings = readAlarmSettings();
    if (!settings.enabled) std::printf("# prayer notifications are switched off\n");
    for (const auto& e : alarmEvents(settings, now(), now() + int64_t{days} * 86400))
        std::printf("%s\n", scheduleLine(e).c_str());
    return 0;
}

int sendTest() {
    AlarmSettings settings = readAlarmSettings();
    for (bool& on : settings.prayers) on = true;
    settings.enabled = true;
    settings.earlierMinutes = 0;
    auto events = alarmEvents(settings, now(), now() + 2 * 86400);
    if (events.empty()) {
        std::fprintf(stderr, "velmira alarms: no prayer time at this place in the coming days\n");
        return 1;
    }
    NotificationText shown = sampleNotificationText(events.front(), settings);
    const std::string file = alarmSoundFor(settings, events.front().prayer);
    shown.sounding = !file.empty();
    shown.snooze.clear();  // a sample has nothing to come back to
    DbusNotifier notifier;
    uint32_t id = notifier.notify(shown);
    if (id == 0) {
        std::fprintf(stderr, "velmira alarms: the desktop's notification service did not show it\n");
        return 1;
    }
    std::printf("notification %u: %s | %s\n", id, shown.summary.c_str(), shown.body.c_str());
    // The sound plays to its end, or until it is silenced.
    AlarmSound sound;
    const double seconds = sound.play(file);
    if (seconds > 0) {
        AlarmWaiter waiter(ve::FileUtils::instance().writablePath(), "");
        waiter.stopOnSignals();
        const int64_t end = now() + static_cast<int64_t>(seconds + 0.999);
        bool silenced = false;
        while (!silenced && now() < end) {
            if (waiter.waitUntil(end, notifier.descriptor()) == AlarmWaiter::Wake::Stop) break;
            notifier.dispatch([&](Notifier::Reply r, uint32_t reply) {
                silenced = silenced || (reply == id && r != Notifier::Reply::Open);
            });
        }
        sound.stop();
    }
    return 0;
}

}  // namespace

int runAlarmsCommand(const std::vector<std::string>& args) {
    quietLogForCommand();
    const char* cmd = "alarms";
    if (args.empty()) return runService();
    const std::string& mode = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (mode == "--help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (mode == "--list") {
        std::string error;
        auto options = CommandOptions::parse(rest, {"days"}, error);
        if (!options) return commandError(cmd, error);
        auto days = options->integer("days", 1, 366, error);
        if (!error.empty()) return commandError(cmd, error);
        return listSchedule(days.value_or(1));
    }
    if (!rest.empty()) return commandError(cmd, "unexpected " + rest[0] + " (see velmira alarms --help)");
    std::string message;
    if (mode == "--enable") {
        bool ok = enableAlarms(&message);
        std::printf("%s\n", message.c_str());
        return ok ? 0 : 1;
    }
    if (mode == "--disable") {
        bool ok = disableAlarms(&message);
        std::printf("%s\n", message.c_str());
        return ok ? 0 : 1;
    }
    if (mode == "--test") return sendTest();
    return commandError(cmd, "unknown option " + mode + " (see velmira alarms --help)");
}

}  // namespace velmira
