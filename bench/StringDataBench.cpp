// The text table: creating StringData (file read, parsed, rows matched to ids, language read) and looking
// texts up by id, by name and through a format.
//
//   bench_StringDataBench
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/core/StringData.h"

namespace {

void BM_CreateStringData(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  for (auto _ : state) {
    engine::Resources::ClearCache();
    StringData::ResetInstance();
    benchmark::DoNotOptimize(StringData::GetInstance().IsLoaded());
  }
}
BENCHMARK(BM_CreateStringData)->Unit(benchmark::kMillisecond);

void BM_GetById(benchmark::State& state) {
  StringData::GetInstance();
  int id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(StringData::Get(static_cast<Str>(id)));
    id = (id + 1) % kStrCount;
  }
}
BENCHMARK(BM_GetById);

void BM_GetByName(benchmark::State& state) {
  StringData::GetInstance();
  for (auto _ : state) benchmark::DoNotOptimize(StringData::Get("TOWN_BAR__INFO17"));
}
BENCHMARK(BM_GetByName);

void BM_Format(benchmark::State& state) {
  StringData::GetInstance();
  for (auto _ : state) benchmark::DoNotOptimize(StringData::Format(Str::BE_FMT_WIN, "Cave Bat", 120, 45));
}
BENCHMARK(BM_Format);

}  // namespace

BENCHMARK_MAIN();
