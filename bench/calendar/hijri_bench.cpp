// Speed of the Hijri calendars' month starts: computed from nothing (the Sun and Moon
// sampled anew), with the Moon's samples of the generated resources read in (timed), with
// the samples already kept (the rules alone), and a date read back from kept month starts.
#include <benchmark/benchmark.h>

#include "calendar/HijriCalendar.h"
#include "engine/services/file_utils.h"
#include "prayer/Astronomy.h"

using velmira::HijriCalendar;
using velmira::HijriCalendarKind;

namespace {

// How much is already there when the month starts are asked for.
enum Start { kNothing, kSampleFile, kSamplesKept };

HijriCalendar calendarOf(int kind) {
    ve::FileUtils::instance().setSearchPaths({VELMIRA_GENERATED_RESOURCES "/"});
    return HijriCalendar(static_cast<HijriCalendarKind>(kind), {"ID", -6.1754, 106.8272});
}

// One month start (Ramadan) or the twelve of `year` (1447 lies within the sample file's
// years, 1400 not).
void MonthStarts(benchmark::State& state, Start start, int year, int months) {
    HijriCalendar cal = calendarOf(static_cast<int>(state.range(0)));
    const int first = months == 1 ? 9 : 1;
    for (int m = first; m < first + months; ++m) cal.monthStart(year, m);
    for (auto _ : state) {
        state.PauseTiming();
        if (start != kSamplesKept) velmira::astronomy::forgetSamples();
        HijriCalendar::forgetMonthStarts();
        state.ResumeTiming();
        if (start == kSampleFile) HijriCalendar::loadMoonSamples();
        for (int m = first; m < first + months; ++m) benchmark::DoNotOptimize(cal.monthStart(year, m));
    }
}

// Today's date once the month starts are kept (what every screen asks).
void DateOfADayKept(benchmark::State& state) {
    HijriCalendar cal = calendarOf(static_cast<int>(state.range(0)));
    const int day = 739660;
    cal.dateOf(day);
    for (auto _ : state) benchmark::DoNotOptimize(cal.dateOf(day));
}

// Kinds: 2 mabims, 3 khgt (1 ummalqura within its table: a table read).
BENCHMARK_CAPTURE(MonthStarts, OneFromNothing_1400, kNothing, 1400, 1)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MonthStarts, OneFromTheSampleFile_1447, kSampleFile, 1447, 1)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MonthStarts, OneSamplesKept_1447, kSamplesKept, 1447, 1)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MonthStarts, TwelveFromNothing_1400, kNothing, 1400, 12)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MonthStarts, TwelveFromTheSampleFile_1447, kSampleFile, 1447, 12)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MonthStarts, TwelveSamplesKept_1447, kSamplesKept, 1447, 12)->DenseRange(2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(DateOfADayKept)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
