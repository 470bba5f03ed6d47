// Speed of the core value services: array growth and sorting at the sizes
// of record-number lists, lunar conversions and value text.
#include <benchmark/benchmark.h>

#include <random>

#include "core/lunar_calendar.h"
#include "core/value_arrays.h"
#include "core/value_text.h"
#include "core/value_type.h"

namespace {

// Runs each service on fixed input and hands a result to DoNotOptimize, so the compiler cannot
// drop the work. The array cases take their size from Arg and report items per second; the other
// two time one round trip per pass.
void AppendRecordNumbers(benchmark::State& state) {
  for (auto _ : state) {
    // A new array each pass, so growth from empty is part of the time.
    cArrayInt a;
    for (int i = 0; i < state.range(0); ++i) a.append(i);
    benchmark::DoNotOptimize(a.count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AppendRecordNumbers)->Arg(100000)->Arg(1000000);

void SortBigInts(benchmark::State& state) {
  // The fixed seed repeats the same number sequence in every run.
  std::mt19937_64 random(7);
  for (auto _ : state) {
    // Filling is left out of the time, and each pass needs unsorted numbers again.
    state.PauseTiming();
    cArrayBigInt a;
    for (int i = 0; i < state.range(0); ++i) a.append(static_cast<int64_t>(random()));
    state.ResumeTiming();
    a.sort(0);
    benchmark::DoNotOptimize(a.value(0));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SortBigInts)->Arg(10000)->Arg(100000);

void LunarRoundTrip(benchmark::State& state) {
  int year, month, day, leap;
  for (auto _ : state) {
    solarToLunar(2043, 12, 31, &year, &month, &day, &leap);
    // Writes the solar date over the lunar one, so the final day depends on both conversions.
    lunarToSolar(year, month, day, leap, &year, &month, &day);
    benchmark::DoNotOptimize(day);
  }
}
BENCHMARK(LunarRoundTrip);

void FormatAndParseReal(benchmark::State& state) {
  double value = -1234567.891, back = 0;
  for (auto _ : state) {
    cString text = formatValueToStr(&value, TYPE_DOUBLE, 3, 1, 0);
    qoParseDouble(text, &back);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(FormatAndParseReal);

}  // namespace
