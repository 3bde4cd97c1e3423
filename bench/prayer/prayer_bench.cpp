// Speed of the prayer-time line and of the Hijri conversion.
//   build/bench/prayer/bench_prayer
#include <benchmark/benchmark.h>

#include "calendar/IslamicDate.h"
#include "core/GlobalVariables.h"
#include "engine/base/log.h"
#include "prayer/FunctionDaily.h"
#include "support/settings_sandbox.h"

namespace {

struct Place { float lat, lon; int tz; };

// One day's line for one place, as getPrayersTime builds it after reading the
// settings: the calculator, the seven times and the six formatted fields.
void BM_PrayerLineOneDay(benchmark::State& state) {
    int day = 0;
    for (auto _ : state) {
        PrayerTimes calculator = FunctionDaily::calculatorFor(5, 0);
        double times[PrayerTimes::TimesCount];
        calculator.get_prayer_times(2024, 1 + day % 12, 1 + day % 28, -6.122312f, 103.121597f, 7, times);
        std::string line = FunctionDaily::prayersLine(times);
        benchmark::DoNotOptimize(line.data());
        ++day;
    }
}
BENCHMARK(BM_PrayerLineOneDay);

// The same from a time stamp: the local-date conversion of the C library included.
void BM_PrayerLineFromTimeStamp(benchmark::State& state) {
    long stamp = 1704067200;  // 2024-01-01T00:00:00Z
    for (auto _ : state) {
        PrayerTimes calculator = FunctionDaily::calculatorFor(5, 0);
        double times[PrayerTimes::TimesCount];
        calculator.get_prayer_times(stamp, -6.122312f, 103.121597f, 7, times);
        std::string line = FunctionDaily::prayersLine(times);
        benchmark::DoNotOptimize(line.data());
        stamp += 86400;
    }
}
BENCHMARK(BM_PrayerLineFromTimeStamp);

// getPrayersTime itself: two reads of the SQLite store, the settings, the clock.
void BM_GetPrayersTime(benchmark::State& state) {
    testing_support::SettingsSandbox sandbox;
    sandbox.store().setInteger("calculationMethod", 3);
    ve::setLogSink([](const std::string&) {});  // the diagnostic log line of each call
    GlobalVariables::getInstance();
    for (auto _ : state) {
        std::string line = FunctionDaily::getPrayersTime(0);
        benchmark::DoNotOptimize(line.data());
    }
    ve::setLogSink({});
}
BENCHMARK(BM_GetPrayersTime);

// A year of lines for 100 places spread from the equator to latitude 60.
void BM_YearFor100Places(benchmark::State& state) {
    std::vector<Place> places;
    for (int i = 0; i < 100; ++i) places.push_back({-10.0f + 0.7f * i, -170.0f + 3.4f * i, (-170 + 34 * i / 10) / 15});
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const Place& p : places) {
            PrayerTimes calculator = FunctionDaily::calculatorFor(3, 0);
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= 31; ++day) {
                    if (day > 28 && day > IslamicDate::LastDayOfGregorianMonth(month, 2024)) break;
                    double times[PrayerTimes::TimesCount];
                    calculator.get_prayer_times(2024, month, day, p.lat, p.lon, p.tz, times);
                    bytes += FunctionDaily::prayersLine(times).size();
                }
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * 100 * 366);
}
BENCHMARK(BM_YearFor100Places)->Unit(benchmark::kMillisecond);

// Absolute day -> Hijri date for a million consecutive days from 1 January 2000.
void BM_HijriMillionDays(benchmark::State& state) {
    const int first = IslamicDate::calcAbsGregorianDays(1, 1, 2000);
    for (auto _ : state) {
        long sum = 0;
        for (int a = first; a < first + 1000000; ++a) {
            IslamicDate d(a);
            sum += d.day;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_HijriMillionDays)->Unit(benchmark::kMillisecond);

}  // namespace
