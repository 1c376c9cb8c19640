// Generation time of a whole dungeon against its area count.
//
//   bench_DungeonGenBench                      synthetic dungeons of 5 floors, 20 to 5120 areas per floor
//   bench_DungeonGenBench --benchmark_filter=Shipped   every shipped dungeon through Generate (with saving)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/DungeonData.h"
#include "game/dungeon/DungeonAreaManager.h"

namespace {

constexpr int kFloors = 5;

// Floors of `perFloor` areas with one dead end per five areas, inside the checked ranges.
void BM_GenerateDungeon(benchmark::State& state) {
  const int perFloor = static_cast<int>(state.range(0));
  const DungeonAreaManager::FloorSetting setting{perFloor, std::max(4, perFloor / 5), 2, true, 30, 1};
  engine::Random::Install(std::make_unique<engine::SeededRandom>(42));
  auto& manager = DungeonAreaManager::GetInstance();
  std::size_t areas = 0;
  for (auto _ : state) {
    manager.GenerateLayout(2, kFloors, [&](int) { return setting; });
    areas = manager.ListDungeonArea().size();
    benchmark::DoNotOptimize(areas);
  }
  state.counters["areas"] = static_cast<double>(areas);
  state.counters["ns_per_area"] = benchmark::Counter(static_cast<double>(areas),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  state.SetComplexityN(static_cast<benchmark::IterationCount>(areas));
}
BENCHMARK(BM_GenerateDungeon)->RangeMultiplier(4)->Range(20, 5120)->Complexity();

// Every shipped dungeon as the player enters it: table lookups, generation and writing the layout into the
// save store (challenge mode, so every entry builds afresh).
void BM_GenerateShippedDungeons(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  const auto dataDir = std::filesystem::temp_directory_path() / "morvantis-bench-dungeon";
  std::filesystem::create_directories(dataDir);
  engine::Platform::SetDataDir(dataDir);
  PrefsStore::Reopen();
  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  engine::Random::Install(std::make_unique<engine::SeededRandom>(7));
  auto& manager = DungeonAreaManager::GetInstance();
  std::size_t areas = 0;
  for (auto _ : state) {
    areas = 0;
    for (const auto& dungeon : DungeonData::GetInstance().List()) {
      if (manager.Generate(dungeon.Id, false)) areas += manager.ListDungeonArea().size();
    }
    benchmark::DoNotOptimize(areas);
  }
  state.counters["areas"] = static_cast<double>(areas);
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_GenerateShippedDungeons);

}  // namespace

BENCHMARK_MAIN();
