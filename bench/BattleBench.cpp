// Whole battles through the battle rules, without a screen: a simple player (AutoPlayer) against one to
// three monsters of the first dungeon's floors, every action kind on the way (attacks, casts, skills,
// guards, heals, merges, shuffles, escapes, every monster action the table's rates give).
//
//   bench_BattleBench      battles per second on one core (the counter "battles_per_s")
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "game/battle/ActionGauge.h"
#include "game/battle/AutoPlayer.h"
#include "game/battle/BattleSession.h"
#include "game/battle/CardRow.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/DungeonEvent.h"

namespace {

void BM_WholeBattle(benchmark::State& state) {
  engine::Log::SetQuiet(true);
  const auto dataDir = std::filesystem::temp_directory_path() / "morvantis-bench-battle";
  std::filesystem::create_directories(dataDir);
  engine::Platform::SetDataDir(dataDir);
  PrefsStore::Reopen();
  SettingData::SetPlayMode(SettingData::Mode::Story);
  engine::Random::Install(std::make_unique<engine::SeededRandom>(7));
  PlayerData& player = PlayerData::GetInstance();
  CardRow row;
  ActionGauge gauge;
  BattleSession session(row, gauge);
  AutoPlayer autoPlayer(session);
  session.DealAll();
  const Entity_DungeonEvent::Param* floor = DungeonEvent::GetInstance().GetData(1, 1);
  const std::vector<std::vector<int>> parties = {{1, 2, 3}, {4, 1}, {2, 3, 1}, {8, 9}, {11, 8}, {5}, {6}, {7}, {10}};
  std::size_t battle = 0;
  std::array<long long, AutoPlayer::CounterCount> actions{};
  long long won = 0;
  for (auto _ : state) {
    player.RecoveryResurrection();
    autoPlayer.tryEscape = battle % 16 == 15;
    autoPlayer.shuffleFirst = battle % 8 == 3;
    const AutoPlayer::Report report = autoPlayer.Fight(floor, parties[battle % parties.size()]);
    ++battle;
    won += report.outcome == AutoPlayer::Outcome::Won ? 1 : 0;
    for (std::size_t i = 0; i < actions.size(); ++i) actions[i] += report.actions[i];
    benchmark::DoNotOptimize(report);
  }
  state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(battle), benchmark::Counter::kIsRate);
  state.counters["won_share"] = battle > 0 ? static_cast<double>(won) / static_cast<double>(battle) : 0.0;
  const char* names[] = {"attack", "cast", "skill", "guard", "heal", "merge", "shuffle", "escape", "turn_end", "enemy"};
  for (std::size_t i = 0; i < actions.size(); ++i) {
    state.counters[names[i]] = battle > 0 ? static_cast<double>(actions[i]) / static_cast<double>(battle) : 0.0;
  }
}
BENCHMARK(BM_WholeBattle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
