#include "game/town/ViruzCommands.h"

#include <functional>

#include "engine/Log.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonManager.h"
#include "game/items/ItemManager.h"
#include "game/town/ScenarioHost.h"
#include "game/town/ScenarioManager.h"

namespace {

using Flow = ScenarioFlow;
using Arg = ScenarioCommands::Arg;
using Row = ScenarioCommands::Row;
using M = ScenarioManager;

// Every dungeon's progress is forgotten and the player wakes on the first day at Viruz.
void RestartFirstDay(M& m) {
  DungeonManager::GetInstance().ResetAllDungeonData();
  PlayerData& player = m.Player();
  player.RestartFromFirstDay();
  player.currentTownPlace = M::SCENARIO_ID_RESTART_FIRST_DAY;
}

// A paid crossing: asked first; a yes with the stones does `effect` and then takes them, so the one save
// that taking them makes writes the crossing with the payment (a game closed during the warp wakes on the
// new day, paid). `warps` ends in the town coming back at Viruz; otherwise the script goes on.
Flow Paid(M& m, const std::string& question, std::function<void(M&)> effect, bool warps) {
  m.Host().AskYesNo(question, [&m, effect = std::move(effect), warps](bool yes) {
    if (!yes) {
      m.ExecCommand(true);
      return;
    }
    PlayerData& player = m.Player();
    if (player.StoneCount() < ViruzCommands::StonePrice) {
      m.Host().ShowOk(StringData::Get(Str::ERROR_NOT_ENOUGH_STONE), {});
      m.ExecCommand(true);
      return;
    }
    effect(m);
    player.MinusStone(ViruzCommands::StonePrice);
    m.Host().UpdateStatus();
    if (warps) {
      m.Host().WarpToTown();
    } else {
      m.Host().PlaySE("Water");
      m.ExecCommand(true);
    }
  });
  return Flow::Wait;
}

void CrossTo(M& m, int day) {
  PlayerData& player = m.Player();
  if (day <= 0) {
    player.MoveLastDay();
  } else {
    player.MoveDay(day);
  }
  player.currentTownPlace = M::SCENARIO_ID_RESTART_FIRST_DAY;
}

}  // namespace

void ViruzCommands::Install() {
  ScenarioCommands::Register(
      "move_firstday", {[](M& m, const Row&, bool) {
                          return Paid(m, StringData::Format(Str::VIRUZ_DIALOG_RESTART_FIRST_DAY_FMT, StonePrice),
                                      RestartFirstDay, true);
                        },
                        Arg::None, Arg::None});
  ScenarioCommands::Register(
      "move_lastday", {[](M& m, const Row&, bool) {
                         return Paid(m, StringData::Format(Str::VIRUZ_DIALOG_MOVE_LAST_DAY_FMT, StonePrice),
                                     [](M& manager) { CrossTo(manager, 0); }, true);
                       },
                       Arg::None, Arg::None});
  ScenarioCommands::Register(
      "move_day", {[](M& m, const Row& row, bool) {
                     const int day = Lib::TryStringToInt(row.Data).value_or(0);
                     if (day < 1 || day > PlayerData::DaysOfMonth) {
                       engine::Log::Error("MoveDay is invalidate! : " + row.Data);
                       return Flow::Continue;
                     }
                     return Paid(m, StringData::Format(Str::VIRUZ_DIALOG_MOVE_DAY_FMT, day, StonePrice),
                                 [day](M& manager) { CrossTo(manager, day); }, true);
                   },
                   Arg::Int, Arg::None});
  ScenarioCommands::Register(
      "init_param", {[](M& m, const Row&, bool) {
                       return Paid(m, StringData::Format(Str::VIRUZ_DIALOG_INIT_PARAM_FMT, StonePrice),
                                   [](M& manager) { manager.Player().ResetGrowParameter(); }, false);
                     },
                     Arg::None, Arg::None});
  // The thirty days are over (or a scene restarts them): every dungeon's progress is forgotten, the player
  // wakes on the first day, and the town comes back at Viruz.
  ScenarioCommands::Register("move_firstday_force", {[](M& m, const Row&, bool) {
                                                       RestartFirstDay(m);
                                                       m.Player().Save(true);
                                                       m.Host().WarpToTown();
                                                       return Flow::Wait;
                                                     },
                                                     Arg::None, Arg::None});
  // The ending: the dungeons' progress and the life orbs go, the clock goes back to the first day (the
  // ending scene itself is the last thing the player sees of this run), and the scene changes.
  ScenarioCommands::Register("start_ending", {[](M& m, const Row&, bool) {
                                                m.Host().SetInputDisable(true);
                                                RestartFirstDay(m);
                                                ItemManager::GetInstance().RemoveLifeOrb();
                                                m.Player().Save(true);
                                                m.Host().StartEnding();
                                                return Flow::Wait;
                                              },
                                              Arg::None, Arg::None});
}
