#include "game/town/ServiceCommands.h"

#include "game/core/Const.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/core/Lib.h"
#include "game/core/PrefsStore.h"
#include "game/town/ScenarioHost.h"
#include "game/town/ScenarioManager.h"
#include "game/town/ServiceLinks.h"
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

// The free drink: asked until the player once says yes (the answer is kept for both play modes). The
// drink itself is the scene at Data, which normally runs bar_info.
Flow BarDrink(M& m, const Row& row) {
  m.backScenarioIdForDialog = m.GetIdByName(row.Data);
  auto drink = [&m] {
    m.Host().Delay(0, [&m] {
      m.Host().RestartBGM();
      m.ClearChoices();
      m.BackPlaceForDialog();
    });
  };
  if (!PrefsStore::GetBool(ServiceCommands::KeyBarDrinkDialogShow, true)) {
    drink();
    return Flow::Wait;
  }
  m.Host().AskYesNo(StringData::Get(Str::TOWN_BAR_FMT_DIALOG_DRINK_FREE), [&m, drink, refusal = row.Data2](bool yes) {
    if (yes) {
      PrefsStore::SetBool(ServiceCommands::KeyBarDrinkDialogShow, false);
      PrefsStore::Save();
      drink();
      return;
    }
    m.backScenarioIdForDialog = m.GetIdByName(refusal);
    m.Host().SetInputDisable(false);
    m.BackPlaceForDialog();
  });
  return Flow::Wait;
}

// The drink: a fifth of the health back, today's talks forgotten (everyone may be met again), and after
// a pause one of the thirty rumours.
Flow BarInfo(M& m) {
  m.Host().SetInputDisable(true);
  m.Host().PlaySE("WaterDrink");
  m.Host().SetMessage(StringData::Get(Str::TOWN_BAR_DRINK_AFTER));
  PlayerData& player = m.Player();
  player.RecoveryHpPercent(ServiceCommands::BarDrinkHpPercent);
  player.Save(true);
  m.Host().UpdateStatus();
  if (ServiceLinks::Get().clearTodayTalkedInfo) ServiceLinks::Get().clearTodayTalkedInfo(player.GetMoonAge());
  m.Host().Delay(Const::Wait::Drink, [&m] {
    const int rumour = Lib::GetRandomValue(Const::Param::MaxBarInfoNum) + 1;
    m.Host().SetMessage(StringData::Get(std::string("TOWN_BAR__INFO") + (rumour < 10 ? "0" : "") + std::to_string(rumour)));
    m.Host().SetInputDisable(false);
    m.ExecCommand(true);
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
  ScenarioCommands::Register("bar_drink", {[](M& m, const Row& row, bool) { return BarDrink(m, row); }, Arg::Label,
                                           Arg::Label});
  ScenarioCommands::Register("bar_info", {[](M& m, const Row&, bool) { return BarInfo(m); }, Arg::None, Arg::None});
}
