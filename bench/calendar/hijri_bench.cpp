// Speed of the Hijri calendars' month starts: computed from nothing (the Sun and Moon
// sampled anew), computed with the samples already kept (the criteria alone), and read
// back from the kept month starts.
#include <benchmark/benchmark.h>

#include "calendar/HijriCalendar.h"
#include "engine/services/file_utils.h"
#include "prayer/Astronomy.h"

using velmira::HijriCalendar;
using velmira::HijriCalendarKind;

namespace {

HijriCalendar calendarOf(int kind) {
    ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES "/"});
    return HijriCalendar(static_cast<HijriCalendarKind>(kind), {"ID", -6.1754, 106.8272});
}

// One month start (1 Ramadan 1447) from nothing.
void MonthStartCold(benchmark::State& state) {
    HijriCalendar cal = calendarOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        velmira::astronomy::forgetSamples();
        HijriCalendar::forgetMonthStarts();
        state.ResumeTiming();
        benchmark::DoNotOptimize(cal.monthStart(1447, 9));
    }
}

// One month start with the Sun's and Moon's samples kept: the criteria's evaluation.
void MonthStartSamplesKept(benchmark::State& state) {
    HijriCalendar cal = calendarOf(static_cast<int>(state.range(0)));
    cal.monthStart(1447, 9);
    for (auto _ : state) {
        state.PauseTiming();
        HijriCalendar::forgetMonthStarts();
        state.ResumeTiming();
        benchmark::DoNotOptimize(cal.monthStart(1447, 9));
    }
}

// The twelve month starts of 1447 from nothing.
void YearOfMonthStartsCold(benchmark::State& state) {
    HijriCalendar cal = calendarOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        velmira::astronomy::forgetSamples();
        HijriCalendar::forgetMonthStarts();
        state.ResumeTiming();
        for (int m = 1; m <= 12; ++m) benchmark::DoNotOptimize(cal.monthStart(1447, m));
    }
}

void YearOfMonthStartsSamplesKept(benchmark::State& state) {
    HijriCalendar cal = calendarOf(static_cast<int>(state.range(0)));
    for (int m = 1; m <= 12; ++m) cal.monthStart(1447, m);
    for (auto _ : state) {
        state.PauseTiming();
        HijriCalendar::forgetMonthStarts();
        state.ResumeTiming();
        for (int m = 1; m <= 12; ++m) benchmark::DoNotOptimize(cal.monthStart(1447, m));
    }
}

// Today's date once the month starts are kept (what every screen asks).
void DateOfADayKept(benchmark::State& state) {
    HijriCalendar cal = calendarOf(static_cast<int>(state.range(0)));
    int day = 739660;
    cal.dateOf(day);
    for (auto _ : state) benchmark::DoNotOptimize(cal.dateOf(day));
}

// 0 tabular, 1 ummalqura, 2 mabims, 3 khgt.
BENCHMARK(MonthStartCold)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(MonthStartSamplesKept)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(YearOfMonthStartsCold)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(YearOfMonthStartsSamplesKept)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(DateOfADayKept)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
