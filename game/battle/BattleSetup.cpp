/*
 * Fills in the callbacks that let the player state, the derived player numbers and the battle
 * screen reach each other, and prints the derived numbers for a debug command. Install runs once
 * per program setup: the player links come first, then the behaviours are registered under the
 * names that layouts use, then the battle links and the debug commands follow. The lambdas keep no
 * pointer to a screen; each one looks its target up when it is called. They can therefore be set
 * before a scene exists and still work after a scene change.
 */
#include "game/battle/BattleSetup.h"

#include <ostream>
#include <string>

#include "engine/BehaviourRegistry.h"
#include "game/battle/BattleDebug.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/CardManager.h"
#include "game/battle/GameOverWindowController.h"
#include "game/battle/HeatGaugeManager.h"
#include "game/battle/PlayerStatus.h"
#include "game/battle/PlayerStatusPanel.h"
#include "game/core/DebugCommands.h"
#include "game/core/PlayerData.h"
#include "game/core/TextFormat.h"
#include "game/dungeon/DungeonScenePanel.h"
#include "game/equipment/EquipManager.h"

namespace {

using Result = engine::HeadlessRunner::Result;

// debug status: the numbers of the status window, one per line, in the window's forms.
Result PrintStatus(engine::HeadlessRunner& runner, const std::string& args) {
  // The command takes no arguments, so anything typed after it is answered with the usage line
  // instead of being ignored.
  if (!args.empty()) return DebugCommands::Error("usage: debug status");
  PlayerStatus& status = PlayerStatus::GetInstance();
  // The fields printed below are read directly from the object, so they are recomputed first;
  // otherwise the output could show numbers from before the last change.
  status.CalcStatus();
  const PlayerData& player = PlayerData::GetInstance();
  const EquipManager& equip = EquipManager::GetInstance();
  std::ostream& out = runner.Out();
  // The loop uses its index both for this table and as a PlayerParam value, so the labels must
  // stay in the order of that enum, with one label for each index below ParamCount.
  const char* names[] = {"VIT", "STR", "DEX", "INT", "CHM", "AGI"};
  for (int i = 0; i < PlayerStatus::ParamCount; ++i) {
    // INT has a getter of its own; the other parameters are read by index.
    const int value = static_cast<PlayerStatus::PlayerParam>(i) == PlayerStatus::PlayerParam::INT ? status.PlayerInt()
                                                                                                  : status.GetParam(i);
    out << names[i] << " " << value << " " << PlayerStatus::GetPlusParam(status.GetGrowPointParam(i)) << "\n";
  }
  out << "playerHp " << player.playerHp << " / " << player.PlayerMaxHp() << "\n";
  out << "playerGp " << player.playerGp << "\n";
  out << "physicalAtk " << PlayerStatus::GetParamString(status.physicalAtk) << "\n";
  out << "physicalDef " << PlayerStatus::GetParamString(status.physicalDef) << "\n";
  out << "magicalAtk " << PlayerStatus::GetParamString(status.magicalAtk) << "\n";
  out << "magicalDef " << PlayerStatus::GetParamString(status.magicalDef) << "\n";
  out << "evasionPt " << PlayerStatus::GetParamStringPercent(status.evasionPt) << "\n";
  out << "physicalCardRatioLv1 " << PlayerStatus::GetParamStringWithPercent(status.physicalCardRatioLv1) << "\n";
  out << "physicalCardRatioLv2 " << PlayerStatus::GetParamStringWithPercent(status.physicalCardRatioLv2) << "\n";
  out << "physicalCardRatioLv3 " << PlayerStatus::GetParamStringWithPercent(status.physicalCardRatioLv3) << "\n";
  out << "magicalCardRatioLv1 " << PlayerStatus::GetParamStringWithPercent(status.magicalCardRatioLv1) << "\n";
  out << "magicalCardRatioLv2 " << PlayerStatus::GetParamStringWithPercent(status.magicalCardRatioLv2) << "\n";
  out << "magicalCardRatioLv3 " << PlayerStatus::GetParamStringWithPercent(status.magicalCardRatioLv3) << "\n";
  // The suffix comes from IsTired(), not from comparing the two printed numbers, which are already
  // formatted to one and to no decimals.
  out << "totalWeight " << TextFormat::Fixed(equip.GetTotalEquipWeight(), 1) << " / "
      << TextFormat::Fixed(player.GetAllowableWeight(), 0) << (player.IsTired() ? " overweight" : "") << "\n";
  // One line holds four numbers in a fixed order: physical attack, physical defence, magical
  // attack, magical defence.
  out << "equipTotals " << equip.GetTotalPhysicalAtk(false) << " " << equip.GetTotalPhysicalDef(false) << " "
      << equip.GetTotalMagicalAtk(false) << " " << equip.GetTotalMagicalDef(false) << "\n";
  out << "attributePower "
      << PlayerStatus::GetParamStringPercent(
             equip.GetCurrentAttributePower(PlayerStatus::AttackWeaponPlusRate, PlayerStatus::AttackOtherPlusRate))
      << "\n";
  return DebugCommands::Ok();
}

}  // namespace

void BattleSetup::LinkPlayer() {
  auto& links = PlayerData::Subsystems();
  links.updateStatus = [] { PlayerStatus::GetInstance().UpdateStatus(); };
  links.statusMaxStamina = []() -> std::optional<int> { return PlayerStatus::GetInstance().MaxStamina(); };
  // The status window is open only at times, so a refresh without a panel does nothing.
  PlayerStatus::GetInstance().view = [] {
    if (PlayerStatusPanel* panel = PlayerStatusPanel::GetInstance()) panel->Refresh();
  };
}

void BattleSetup::Install() {
  LinkPlayer();
  auto& behaviours = engine::BehaviourRegistry::Get();
  behaviours.Register<PlayerStatusPanel>("PlayerStatusPanel");
  behaviours.Register<BattleEvent>("BattleEvent");
  behaviours.Register<HeatGaugeManager>("HeatGaugeManager");
  behaviours.Register<CardManager>("CardManager");
  behaviours.Register<GameOverWindowController>("GameOverWindowController");
  // This adds the battle's callbacks on top of the player links set at the start of Install; tests
  // can call either half alone.
  LinkBattle();
  GameOverWindowController::Link();
  DebugCommands::Register("status", "status: the status window's numbers, one per line", PrintStatus);
  BattleDebug::Register();
}

void BattleSetup::LinkBattle() {
  BattleEvent::LinkDungeon();
  auto& status = PlayerStatus::Subsystems();
  // A scene without a battle controller counts as not being in battle, so the question can be
  // asked at any time.
  status.isInBattle = [] {
    const BattleEvent* battle = BattleEvent::GetInstance();
    return battle != nullptr && battle->IsInBattle();
  };
  // Every status change redraws the stone guards over the row.
  status.onStatusUpdated = [] {
    // The second argument also stores the card row, so a status change writes the row's
    // preferences as well as redrawing it.
    if (CardManager* cards = CardManager::GetInstance()) cards->ShowCardGuard(true, true);
  };
  // The scenes around a boss play on the dungeon screen's scene panel.
  BattleLinks::Get().story.runDungeonScenario = DungeonScenePanel::Run;
}
