// The balance tool's simulation: battles of the reference player on the level curve, through the battle
// rules and the plain AutoPlayer, with the set-up each battle takes (the body, the gear, a fresh row).
//
//   bench_BalanceBench      battles per second on one core (the counter "battles_per_s") on a middle
//                           floor, a boss and a cup
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "tools/balance/BalanceRun.h"
#include "tools/balance/BalanceWorld.h"
#include "tools/balance/LevelCurve.h"

namespace {

void RunRow(benchmark::State& state, const CurveRow& row) {
  static BalanceWorld world(BalanceWorld::DefaultAssets(), 7);
  // The cups ask after a character the tables may not hold yet; the tool reports such lines, a benchmark not.
  engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
  BalanceRun run;
  int n = 0;
  long long won = 0;
  std::string error;
  for (auto _ : state) {
    AutoPlayer::Report report;
    if (!run.FightOne(row, n++, report, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    won += report.outcome == AutoPlayer::Outcome::Won ? 1 : 0;
    benchmark::DoNotOptimize(report);
  }
  state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  state.counters["won_share"] = n > 0 ? static_cast<double>(won) / n : 0.0;
}

CurveRow Row(CurveRow::Kind kind, int dungeon, int floor, double level, double weapon, double armour) {
  CurveRow row;
  row.kind = kind;
  row.dungeon = dungeon;
  row.floor = floor;
  row.level = level;
  row.weaponTier = weapon;
  row.armourTier = armour;
  return row;
}

void BM_ChapelFloor(benchmark::State& state) { RunRow(state, Row(CurveRow::Kind::Floor, 3, 3, 11.5, 2, 1.5)); }
void BM_ArchiveBoss(benchmark::State& state) { RunRow(state, Row(CurveRow::Kind::Boss, 5, 5, 21, 3, 2.5)); }
void BM_NoviceCup(benchmark::State& state) { RunRow(state, Row(CurveRow::Kind::Cup, 24, 1, 8, 1.5, 1)); }
BENCHMARK(BM_ChapelFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArchiveBoss)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoviceCup)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
