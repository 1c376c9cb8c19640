#include "game/town/ServiceCommands.h"

#include "game/core/Const.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonManager.h"
#include "game/town/ScenarioHost.h"
#include "game/town/ScenarioManager.h"
#include "game/town/TownClock.h"

namespace {

using Flow = ScenarioFlow;
using Arg = ScenarioCommands::Arg;
using Row = ScenarioCommands::Row;
using M = ScenarioManager;

constexpr float InnNoGoldWait = 2.0f;

// Rest or night at the inn: too little gold is told and refused; otherwise the player is asked, and a
// yes runs the town's inn sequence, which resumes at the label in Data.
Flow Inn(M& m, const Row& row, int price, int stayMinutes, Str dialog, int shownHours, bool isSleep) {
  if (m.Player().CoinCount() < price) {
    m.Host().SetMessage(StringData::Get(Str::TOWN_INN_ERROR_GOLD));
    m.Host().Delay(InnNoGoldWait, [&m, label = row.Data2] { m.Jump(label); });
    return Flow::Wait;
  }
  const std::string question = StringData::Format(dialog, StringData::Get(Str::QWC_COIN), price, shownHours);
  m.Host().AskYesNo(question, [&m, success = row.Data, refusal = row.Data2, price, stayMinutes, isSleep](bool yes) {
    if (!yes) {
      m.Jump(refusal);
      return;
    }
    m.backScenarioIdForDialog = m.GetIdByName(success);
    m.Host().InnRest(price, stayMinutes, isSleep);
  });
  return Flow::Wait;
}

}  // namespace

void ServiceCommands::Install() {
  ScenarioCommands::Register("inn_rest", {[](M& m, const Row& row, bool) {
                                            return Inn(m, row, Const::Price::InnRest, InnRestMinutes,
                                                       Str::TOWN_INN_REST_DIALOG, Const::Param::InnRestHour, false);
                                          },
                                          Arg::Label, Arg::LabelOrNext});
  ScenarioCommands::Register("inn_sleep", {[](M& m, const Row& row, bool) {
                                             const PlayerData& player = m.Player();
                                             const int stay = TownClock::InnSleepMinutes(player.GetHour(), player.GetMinute());
                                             return Inn(m, row, Const::Price::InnSleep, stay, Str::TOWN_INN_SLEEP_DIALOG,
                                                        Const::Param::InnSleepWakeupHour, true);
                                           },
                                           Arg::Label, Arg::LabelOrNext});
  // The thirty days are over (or a scene restarts them): every dungeon's progress is forgotten, the player
  // wakes on the first day, and the town comes back at Viruz.
  ScenarioCommands::Register("move_firstday_force", {[](M& m, const Row&, bool) {
                                                       DungeonManager::GetInstance().ResetAllDungeonData();
                                                       PlayerData& player = m.Player();
                                                       player.RestartFromFirstDay();
                                                       player.currentTownPlace = M::SCENARIO_ID_RESTART_FIRST_DAY;
                                                       player.Save(true);
                                                       m.Host().WarpToTown();
                                                       return Flow::Wait;
                                                     },
                                                     Arg::None, Arg::None});
}
