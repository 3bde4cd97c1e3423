// The alarm service's work over a simulated day (goal: at most 50 ms of CPU time):
// the settings read from the store, the coming days computed, every wake of the day
// with its announcements (five prayers and five reminders through a recording
// notifier) and each prayer's sound started and ended on the silent audio backend.
// Resident memory while waiting is measured on the real program by
// bench/alarms/measure_service.sh.
#include <benchmark/benchmark.h>

#include "alarms/AlarmService.h"
#include "alarms/AlarmTexts.h"
#include "engine/services/config.h"
#include "engine/services/time_zone.h"
#include "support/settings_sandbox.h"

namespace {

using namespace velmira::alarms;

void BM_AlarmServiceSimulatedDay(benchmark::State& state) {
    testing_support::SettingsSandbox sandbox;
    ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES, VELMIRA_SOURCE_RESOURCES});
    ve::Config::instance().set("audio.backend", "null");
    auto& store = sandbox.store();
    store.setFloat("latitude", -6.175392f);
    store.setFloat("longitude", 106.827153f);
    store.setString("timeZoneId", "Asia/Jakarta");
    store.setInteger("notifEarlier", -10);
    store.setInteger("adhanSound", SystemAlarm);
    store.flush();
    const int64_t dayStart = ve::TimeZone::find("Asia/Jakarta")->toUtc(ve::daysFromCivil(2026, 12, 24) * 86400);
    size_t announced = 0;
    for (auto _ : state) {
        RecordingNotifier notifier;
        AlarmSound sound;
        AlarmService service(notifier, sound);
        service.setSettings(readAlarmSettings(), dayStart);
        int64_t t = dayStart;
        while (t < dayStart + 86400) {
            service.wake(t);
            t = std::max(service.nextWake(t), t + 1);
        }
        announced = notifier.shown.size();
        benchmark::DoNotOptimize(announced);
    }
    state.counters["announcements"] = static_cast<double>(announced);
    state.counters["sound"] = themeSound("alarm-clock-elapsed").empty() ? 0 : 1;
    ve::Config::instance().clear("audio.backend");
}
BENCHMARK(BM_AlarmServiceSimulatedDay)->Unit(benchmark::kMillisecond);

}  // namespace
