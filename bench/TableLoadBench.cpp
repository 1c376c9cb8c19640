// Loading every designer table from the shipped assets (files read, parsed, checked per cell, set up).
//
//   bench_TableLoadBench
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "game/data/TableCheck.h"

namespace {

void BM_LoadAllTables(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  for (auto _ : state) {
    TableCheck::ResetAll();  // also drops the cached file texts
    benchmark::DoNotOptimize(TableCheck::LoadAll());
  }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
