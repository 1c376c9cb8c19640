#include "game/town/ScenarioBattleCommands.h"

#include <string>

#include "engine/Log.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/TextFormat.h"
#include "game/town/ScenarioHost.h"
#include "game/town/ScenarioManager.h"

namespace {

using Flow = ScenarioFlow;
using Arg = ScenarioCommands::Arg;
using Row = ScenarioCommands::Row;
using M = ScenarioManager;

Flow BattleStart(M& m, const Row& row) {
  PlayerData& player = m.Player();
  player.SetValue(M::ValueBattleWin, 0);
  const auto target = ScenarioBattleCommands::ParseTarget(row.Data);
  if (!target) {
    engine::Log::Error(TextFormat::Apply("シナリオエラー：{0} CMD:{1} Data:{2} Data2:{3} //{4}",
                                         {row.Name, row.Command, row.Data, row.Data2, row.Comment}));
    return Flow::Continue;
  }
  // The label after the battle is the town place, saved before the battle is: a game closed during the
  // fight comes back to the battle and then to that label.
  m.backScenarioIdForDialog = m.GetIdByName(row.Data2);
  player.currentTownPlace = row.Data2;
  player.Save(true);
  if (!m.Host().StartScenarioBattle(target->dungeonId, target->monsterId)) {
    // No battle (logged by the screen): the scene goes on as after one that was not won.
    m.Jump(row.Data2);
  }
  return Flow::Wait;
}

}  // namespace

std::optional<ScenarioBattleCommands::Target> ScenarioBattleCommands::ParseTarget(std::string_view data) {
  const std::size_t comma = data.find(',');
  if (comma == std::string_view::npos || data.find(',', comma + 1) != std::string_view::npos) return std::nullopt;
  const auto dungeon = Lib::TryStringToInt(data.substr(0, comma));
  const auto monster = Lib::TryStringToInt(data.substr(comma + 1));
  if (!dungeon || !monster) return std::nullopt;
  return Target{*dungeon, *monster};
}

void ScenarioBattleCommands::Install() {
  ScenarioCommands::Register("battle_start", {[](M& m, const Row& row, bool) { return BattleStart(m, row); },
                                              Arg::BattleTarget, Arg::Label});
}
