/*
 * Runs the paid town services as scenario commands: Install registers them, and each works out a
 * price, asks, takes the gold and applies its effect. Identification and curse removal share Serve
 * and differ only in the PaidService they pass; training has its own chain of callbacks because it
 * plays out behind a covered screen. Every command first stores the label to go on at in the
 * manager. A command that returns Flow::Wait must later call ExecCommand(true), or
 * ReturnFirstDayForce when time is over, since nothing else here resumes the script.
 */
#include "game/town/MerchantCommands.h"

#include <algorithm>
#include <climits>

#include "game/core/Const.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/equipment/EquipManager.h"
#include "game/town/ScenarioHost.h"
#include "game/town/ScenarioManager.h"
#include "game/town/TownClock.h"

namespace {

using Flow = ScenarioFlow;
using Arg = ScenarioCommands::Arg;
using Row = ScenarioCommands::Row;
using M = ScenarioManager;

// What sets one service apart: its price, its four messages, the sound of success and the
// EquipManager method that serves all pieces. The price is final, so Serve does not count pieces
// again.
struct PaidService {
  int price;
  Str nothing, question, noMoney, done;
  const char* sound;
  void (EquipManager::*apply)();
};

// Identification and curse removal: nothing to do is told; otherwise the price is asked, and a yes pays
// and serves every piece at once. Every way goes on at the label in Data2.
Flow Serve(M& m, const Row& row, const PaidService& service) {
  // Set before the first exit, so that having nothing to do, a no, too little gold and success all
  // continue from the same label.
  m.currentScenerioId = m.GetIdByName(row.Data2);
  // A price of 0 means a count of 0, because both price methods multiply the count. No dialog is
  // open here, so the script runs straight on with Continue.
  if (service.price <= 0) {
    m.Host().PlaySE("AttackMiss");
    m.Host().SetMessage(StringData::Get(service.nothing));
    return Flow::Continue;
  }
  // The service is captured by copy: Install passes a temporary, which is gone once Serve has
  // returned, while the answer may come later.
  m.Host().AskYesNo(StringData::Format(service.question, service.price), [&m, service](bool yes) {
    if (yes) {
      PlayerData& player = m.Player();
      // The purse is checked when the answer is given, before anything is changed, so a refusal
      // leaves gold and equipment as they were.
      if (player.CoinCount() < service.price) {
        m.Host().PlaySE("AttackMiss");
        m.Host().SetMessage(StringData::Get(service.noMoney));
      } else {
        player.MinusGold(service.price);
        // The payment reaches the store before the service writes the file, so the file has both or neither.
        player.Save(false);
        (EquipManager::GetInstance().*service.apply)();
        m.Host().PlaySE(service.sound);
        m.Host().UpdateStatus();
        m.Host().SetMessage(StringData::Get(service.done));
      }
    }
    // Reached after a no, a refusal and a success alike; it takes up the script that Flow::Wait
    // stopped.
    m.ExecCommand(true);
  });
  return Flow::Wait;
}

// Training: the instructor's price for the missing experience; a yes covers the screen, then pays, lets
// three hours pass and raises the level. At the end of the thirty days it leads to the time-over scene, as a
// stay at the inn does.
Flow Training(M& m, const Row& row) {
  // The label for every way that does not train; success replaces it with the one in Data further
  // down.
  m.currentScenerioId = m.GetIdByName(row.Data2);
  PlayerData& player = m.Player();
  // The last level gets price 0 without asking for the experience of a next one. Otherwise a level
  // that needs 100 experience, with 40 gathered, costs (100 - 40) * 3 = 180 gold.
  const int price = player.IsMaxLevel() ? 0
                                        : MerchantCommands::TrainingPrice(player.GetNextExperienceByLevelUp(),
                                                                          player.playerExp);
  if (price <= 0) {
    m.Host().ShowOk(StringData::Get(Str::TOWN_TRAINING_GROUND_TRAINING_ERROR), [&m] { m.ExecCommand(true); });
    return Flow::Wait;
  }
  // Price and success label are copied into the callback: the price charged is the one the player
  // agreed to, and the label does not depend on the row still being there.
  m.Host().AskYesNo(StringData::Format(Str::TOWN_TRAINING_GROUND_TRAINING_DIALOG_FMT, price), [&m, price,
                                                                                            success = row.Data](bool yes) {
    if (!yes) {
      m.ExecCommand(true);
      return;
    }
    PlayerData& p = m.Player();
    if (p.CoinCount() < price) {
      m.Host().ShowOk(StringData::Format(Str::TOWN_TRAINING_GROUND_TRAINING_DIALOG_FMT_ERROR, price),
                      [&m] { m.ExecCommand(true); });
      return;
    }
    // Only from here on does the script continue at the success label; a no or too little gold has
    // already left with the one in Data2.
    m.currentScenerioId = m.GetIdByName(success);
    // Input stays off until the screen is uncovered again, as the gold was checked above but is
    // taken only after the fade and the pause.
    m.Host().SetInputDisable(true);
    m.Host().PlaySE("Training");
    m.Host().FadeScreenOver(true, MerchantCommands::TrainingCoverSeconds, [&m, price] {
      m.Host().ClearMessage();
      m.Host().Delay(MerchantCommands::TrainingPauseSeconds, [&m, price] {
        // Paid with the level and the hours in one save: a game closed during the fade has neither.
        PlayerData& trained = m.Player();
        trained.MinusGold(price);
        trained.AddTimeMinutes(MerchantCommands::TrainingMinutes);
        // Tested after the three hours are added, so training that runs into the end of the thirty
        // days counts as time over. The result is kept for the last callback, which picks the way
        // on.
        const bool isTimeOver = TownClock::IsTimeOver(trained, m.IsInEnding());
        if (isTimeOver) trained.SetLastMinutes();
        m.Host().UpdateBGImage();
        m.Host().PlaySE("LvUp");
        trained.LevelUpByItem();
        m.Host().UpdateStatus();
        trained.Save(true);
        m.Host().FadeScreenOver(false, MerchantCommands::TrainingUncoverSeconds, [&m, isTimeOver] {
          // Input has to come back before either way on, since neither branch below restores it.
          m.Host().SetInputDisable(false);
          if (isTimeOver) {
            // This takes the place of ExecCommand, so the success label is not run when time is
            // over.
            m.ReturnFirstDayForce();
          } else {
            m.ExecCommand(true);
          }
        });
      });
    });
  });
  return Flow::Wait;
}

}  // namespace

int MerchantCommands::IdentifyPrice(int unknownCount) {
  // Multiplied as long long and capped at INT_MAX, so a huge count cannot wrap round to a negative
  // price that Serve would take for nothing to do. At 20 gold a piece, 3 pieces cost 60; a
  // negative count gives 0.
  return static_cast<int>(std::min<long long>(std::max(0, unknownCount) * static_cast<long long>(Const::Price::Identify), INT_MAX));
}

int MerchantCommands::ReleaseCursePrice(int cursedCount) {
  // Same rule as IdentifyPrice: at 100 gold a piece, 2 cursed pieces cost 200, and 0 tells Serve
  // there is nothing to lift.
  return static_cast<int>(std::min<long long>(std::max(0, cursedCount) * static_cast<long long>(Const::Price::ReleaseCurse), INT_MAX));
}

int MerchantCommands::TrainingPrice(int needed, int exp) {
  if (needed <= 0) return 0;
  // At least one point is charged, so a player whose experience already covers the level pays 3
  // rather than nothing. Widening before the subtraction keeps extreme values from overflowing.
  const long long missing = std::max(1LL, static_cast<long long>(needed) - exp);
  return static_cast<int>(std::min<long long>(missing * TrainingPricePerExp, INT_MAX));
}

void MerchantCommands::Install() {
  // The pieces are counted when the command runs, so the question shows the current price. The two
  // Arg values state what the Data and Data2 columns must hold, and ScenarioCheck::CheckScript
  // tests script rows against them.
  ScenarioCommands::Register("item_identify", {[](M& m, const Row& row, bool) {
                                                 const int count = EquipManager::GetInstance().GetCountUnknownItem();
                                                 return Serve(m, row, {IdentifyPrice(count), Str::TOWN_GENERAL_SHOP__NO_UNKNOWN_ITEM,
                                                                       Str::TOWN_GENERAL_SHOP__IDENTIFY,
                                                                       Str::TOWN_GENERAL_SHOP__NO_MONEY,
                                                                       Str::TOWN_GENERAL_SHOP__IDENTIFY_END, "Equipping",
                                                                       &EquipManager::IdentifyAllItem});
                                               },
                                               Arg::None, Arg::Label});
  ScenarioCommands::Register("release_curse", {[](M& m, const Row& row, bool) {
                                                 const int count = EquipManager::GetInstance().GetCountCursedItem();
                                                 return Serve(m, row, {ReleaseCursePrice(count),
                                                                       Str::TOWN_ARCHEMY_SHOP__NO_CURSED_ITEM,
                                                                       Str::TOWN_ARCHEMY_SHOP__RELEASE_CURSE,
                                                                       Str::TOWN_ARCHEMY_SHOP__NO_MONEY,
                                                                       Str::TOWN_ARCHEMY_SHOP__RELEASE_CURSE_END,
                                                                       "HpRecoverry", &EquipManager::ReleaseCurseAllItem});
                                               },
                                               Arg::None, Arg::Label});
  // Both columns are labels: Data is where a finished training goes on, Data2 where the other ways
  // do.
  ScenarioCommands::Register("training", {[](M& m, const Row& row, bool) { return Training(m, row); }, Arg::Label,
                                          Arg::Label});
}
