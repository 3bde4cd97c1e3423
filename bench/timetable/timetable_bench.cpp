// Speed of the timetables: a month's table, a year's twelve and the Ramadan PDF written.
//   build/bench/timetable/bench_timetable
// Goals: a month within 2 ms, a year within 20 ms, the PDF within 300 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/services/time_zone.h"
#include "prayer/TimetableFormats.h"
#include "support/jakarta_place.h"
#include "timetable/TimetablePdf.h"

namespace {

using namespace velmira;
using testing_support::jakartaPlace;

void BM_MonthTimetable(benchmark::State& state) {
    const PrayerPlace place = jakartaPlace();
    int month = 0;
    for (auto _ : state) {
        Timetable table = monthTimetable(place, 2027, 1 + month++ % 12, {});
        benchmark::DoNotOptimize(table.days.data());
    }
}
BENCHMARK(BM_MonthTimetable)->Unit(benchmark::kMicrosecond);

// A zone with clock changes (each time's offset looked up).
void BM_YearTimetableLondon(benchmark::State& state) {
    PrayerPlace place = jakartaPlace();
    place.latitude = 51.5074f;
    place.longitude = -0.1278f;
    place.zone = ve::TimeZone::find("Europe/London");
    place.method = PrayerTimes::MWL;
    for (auto _ : state)
        for (int month = 1; month <= 12; ++month) {
            Timetable table = monthTimetable(place, 2027, month, {});
            benchmark::DoNotOptimize(table.days.data());
        }
}
BENCHMARK(BM_YearTimetableLondon)->Unit(benchmark::kMillisecond);

void BM_MonthCsv(benchmark::State& state) {
    const Timetable table = monthTimetable(jakartaPlace(), 2027, 3, {});
    for (auto _ : state) {
        std::string csv = timetableCsv(table);
        benchmark::DoNotOptimize(csv.data());
    }
}
BENCHMARK(BM_MonthCsv)->Unit(benchmark::kMicrosecond);

// The table computed by Indonesia's calendar (MABIMS, its month starts computed once and
// kept, as in the program) and the PDF written to a file.
void BM_RamadanPdf(benchmark::State& state) {
    const PrayerPlace place = jakartaPlace();
    const std::string file = "/tmp/velmira-bench-ramadan.pdf";
    HijriReckoning mabims;
    mabims.calendar = HijriCalendarKind::Mabims;
    mabims.place = {"ID", -6.1754, 106.8272};
    for (auto _ : state) {
        Timetable table = ramadanTimetable(place, 1448, mabims);
        TimetablePrint print{&table, &place, "Kota Administrasi Jakarta Pusat", {2027, 1, 3}};
        std::string error;
        if (!writeTimetablePdf(print, file, error)) state.SkipWithError(error.c_str());
    }
    std::remove(file.c_str());
}
BENCHMARK(BM_RamadanPdf)->Unit(benchmark::kMillisecond);

}  // namespace
