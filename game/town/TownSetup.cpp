/*
 * Connects the town with the scripts, battles, equipment and item windows, the behaviour registry
 * and the debug runner. Apart from calling ScenarioSetup, Install only stores callbacks and
 * registrations; their work happens later, when a window, a battle or a debug command calls them.
 * Callbacks that need the TownManager or BattleEvent look it up on each call, so neither has to
 * exist during Install. The debug handlers check their arguments before they change anything and
 * answer with Ok or an error text.
 */
#include "game/town/TownSetup.h"

#include <memory>
#include <sstream>

#include "engine/BehaviourRegistry.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/BattleLinks.h"
#include "game/core/DebugCommands.h"
#include "game/core/Lib.h"
#include "game/data/DungeonData.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonManager.h"
#include "game/equipment/EquipWindowController.h"
#include "game/items/ItemWindowController.h"
#include "game/core/PlayerData.h"
#include "game/town/ScenarioManager.h"
#include "game/town/ScenarioSetup.h"
#include "game/town/StageSelectWindowController.h"
#include "game/town/TownManager.h"

namespace {

// debug dungeon ID [FLOOR]: into dungeon ID at that floor's start (counted from 0), as the dungeon list
// would enter it.
engine::HeadlessRunner::Result DebugDungeon(engine::HeadlessRunner&, const std::string& args) {
  // The first space splits the arguments: "12 3" gives id 12 and floor 3. Without a space, substr
  // up to npos takes the whole text as the id and the floor is 0.
  const auto space = args.find(' ');
  const auto id = Lib::TryStringToInt(args.substr(0, space));
  const auto floor = space == std::string::npos ? std::optional<int>(0) : Lib::TryStringToInt(args.substr(space + 1));
  if (!id || !floor) return DebugCommands::Error("debug dungeon: needs a dungeon id and an optional floor: " + args);
  const auto* dungeon = DungeonData::GetInstance().GetData(*id);
  if (dungeon == nullptr) return DebugCommands::Error("debug dungeon: no dungeon " + std::to_string(*id));
  // Floors count from 0, so a dungeon with MaxFloor 5 accepts 0 to 4, and one with MaxFloor 0
  // accepts none.
  if (*floor < 0 || *floor >= dungeon->MaxFloor) {
    return DebugCommands::Error("debug dungeon: dungeon " + std::to_string(*id) + " has floors 0 to " +
                                std::to_string(dungeon->MaxFloor - 1));
  }
  TownManager* town = TownManager::GetInstance();
  if (town == nullptr) return DebugCommands::Error("debug dungeon: the town screen is not up");
  const DungeonController* inside = town->GetDungeonController();
  // The same test as in SettledTown, but written out here because this command does not need the
  // town to have a scenario.
  if ((inside != nullptr && inside->IsInDungeon()) || town->IsMoving()) {
    return DebugCommands::Error("debug dungeon: only in town, when the screen has settled");
  }
  // The town can still refuse after all the checks above, so its result decides between the error
  // and Ok.
  if (!town->SwitchTownToDungeon(dungeon, 0, *floor)) {
    return DebugCommands::Error("debug dungeon: dungeon " + std::to_string(*id) + " cannot be built");
  }
  return DebugCommands::Ok();
}

// The town up and settled (not in a dungeon, not moving), or an error naming the command.
TownManager* SettledTown(const char* command, engine::HeadlessRunner::Result& error) {
  TownManager* town = TownManager::GetInstance();
  const DungeonController* inside = town != nullptr ? town->GetDungeonController() : nullptr;
  // A non-null result promises that Scenario() is not null either, which DebugJump relies on. Each
  // null result comes with the error filled in, ready for the caller to return.
  if (town == nullptr || town->Scenario() == nullptr) {
    error = DebugCommands::Error(std::string("debug ") + command + ": the town screen is not up");
    return nullptr;
  }
  if ((inside != nullptr && inside->IsInDungeon()) || town->IsMoving()) {
    error = DebugCommands::Error(std::string("debug ") + command + ": only in town, when the screen has settled");
    return nullptr;
  }
  return town;
}

// debug jump LABEL: the town's script goes on at LABEL.
engine::HeadlessRunner::Result DebugJump(engine::HeadlessRunner&, const std::string& args) {
  engine::HeadlessRunner::Result error;
  TownManager* town = SettledTown("jump", error);
  if (town == nullptr) return error;
  // The label is checked before the choices are cleared, so a mistyped one leaves the running
  // script untouched.
  if (args.empty() || !ScenarioData::GetInstance().FindLabel(args)) {
    return DebugCommands::Error("debug jump: no label \"" + args + "\" in the script");
  }
  town->Scenario()->ClearChoices();
  town->Scenario()->JumpScenario(args);
  return DebugCommands::Ok();
}

// debug value NAME [N]: prints a named value of the scripts, or stores N in it.
engine::HeadlessRunner::Result DebugValue(engine::HeadlessRunner& runner, const std::string& args) {
  const auto space = args.find(' ');
  const std::string name = args.substr(0, space);
  if (name.empty()) return DebugCommands::Error("debug value: needs a value name");
  PlayerData& player = PlayerData::GetInstance();
  // No space means read, a space means write: "gold" prints the value of gold, "gold 5" stores 5
  // in it.
  if (space == std::string::npos) {
    runner.Out() << name << " = " << player.GetValue(name) << "\n";
    return DebugCommands::Ok();
  }
  const auto value = Lib::TryStringToInt(args.substr(space + 1));
  if (!value) return DebugCommands::Error("debug value: not a whole number: " + args.substr(space + 1));
  player.SetValue(name, *value);
  return DebugCommands::Ok();
}

// debug time DAY HH:MM: sets the clock (day 1 to 30), as a tester's shortcut to a night or the last day.
engine::HeadlessRunner::Result DebugTime(engine::HeadlessRunner&, const std::string& args) {
  int day = 0, hour = 0, minute = 0;
  char colon = 0;
  std::istringstream in(args);
  // The range checks run only once all four reads have succeeded. For "2 01:30" the stream yields
  // day 2, hour 1, the colon and minute 30.
  if (!(in >> day >> hour >> colon >> minute) || colon != ':' || day < 1 || day > 30 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59) {
    return DebugCommands::Error("debug time: needs DAY (1-30) and HH:MM: " + args);
  }
  PlayerData& player = PlayerData::GetInstance();
  // Days count from 1 but the clock from 0, hence day - 1: "2 01:30" becomes one day, one hour and
  // thirty minutes, and "1 00:00" becomes 0.
  player.elapsedSecond = (day - 1) * PlayerData::SECOND_OF_DAY + hour * PlayerData::SECOND_OF_HOUR +
                         minute * PlayerData::SECOND_OF_MINUTE;
  player.Save(true);
  // The clock is already set and saved here, so the command also works without a town; only the
  // redraw of picture and status needs one.
  if (TownManager* town = TownManager::GetInstance()) {
    town->UpdateBGImage();
    town->UpdateStatus();
  }
  return DebugCommands::Ok();
}

// debug unlock ID: the dungeon appears in the dungeon list, as a script or a quest would unlock it.
engine::HeadlessRunner::Result DebugUnlock(engine::HeadlessRunner&, const std::string& args) {
  const auto id = Lib::TryStringToInt(args);
  // The id is tested first because *id may only be read when the parse succeeded.
  if (!id || !DungeonData::GetInstance().Exists(*id)) return DebugCommands::Error("debug unlock: no dungeon " + args);
  DungeonManager::GetInstance().AddDungeon(*id);
  PlayerData::GetInstance().Save(true);
  return DebugCommands::Ok();
}

}  // namespace

void TownSetup::Install() {
  ScenarioSetup::Install();
  // A won scripted battle tells the script through its named value (saved with the battle's end).
  BattleLinks::Get().story.setResultBattleWin = [](bool isWin) {
    // A loss stores 0, so the 1 of an earlier win does not linger for the script to read.
    PlayerData::GetInstance().SetValue(ScenarioManager::ValueBattleWin, isWin ? 1 : 0);
  };
  // The equipment windows hand back to the town's script when the player leaves them.
  auto& equipWindow = EquipWindowController::Screen();
  // The town is fetched when the window calls, not captured now, so the hook follows whichever
  // town exists at that moment and does nothing when there is none. The other town hooks below
  // work the same way.
  equipWindow.returnScenario = [](bool isBackPlace) {
    if (TownManager* town = TownManager::GetInstance()) town->ReturnScenario("", isBackPlace);
  };
  equipWindow.setMessage = [](const std::string& text) {
    if (TownManager* town = TownManager::GetInstance()) town->SetMessage(text, true);
  };
  equipWindow.startDelayAndReturnScenario = [](float seconds) {
    if (TownManager* town = TownManager::GetInstance()) town->StartDelayAndReturnScenario(seconds, true);
  };
  // In battle each change costs the gauge and ends the window; a new weapon starts the gauge again.
  equipWindow.isInBattle = [] {
    const BattleEvent* battle = BattleEvent::GetInstance();
    return battle != nullptr && battle->IsInBattle();
  };
  equipWindow.isInTutorial = [] {
    const BattleEvent* battle = BattleEvent::GetInstance();
    return battle != nullptr && battle->IsInTutorial();
  };
  equipWindow.resetHeatGauge = [] {
    if (BattleEvent* battle = BattleEvent::GetInstance()) battle->ResetHeatGauge();
  };
  equipWindow.closeWindowInBattle = [] {
    BattleEvent* battle = BattleEvent::GetInstance();
    if (battle == nullptr) return;
    // The battle is given the town's equip click as a callback instead of the click being made
    // here, so the battle decides when it runs. The town is looked up inside the callback because
    // it may have changed by then.
    battle->CloseEquipWindowInBattle([] {
      if (TownManager* town = TownManager::GetInstance()) town->OnClickEquip(true);
    });
  };
  auto& itemWindow = ItemWindowController::Screen();
  itemWindow.closeFromBar = [] {
    if (TownManager* town = TownManager::GetInstance()) town->CloseWindow(TownManager::WindowType::Item);
  };
  // Without a town the answer is false, as with the battle questions above.
  itemWindow.isInOrganizeForItemFull = [] {
    const TownManager* town = TownManager::GetInstance();
    return town != nullptr && town->IsInOrganizeForItemFull();
  };
  itemWindow.returnScenario = [] {
    if (TownManager* town = TownManager::GetInstance()) town->ReturnScenario("", true);
  };
  engine::BehaviourRegistry::Get().Register<StageSelectWindowController>("StageSelectWindowController");
  // Uses a factory because the TownManager is constructed from the JSON parameters; the node
  // itself is not needed.
  engine::BehaviourRegistry::Get().Register("TownManager", [](engine::Node&, const nlohmann::json& params) {
    return std::make_unique<TownManager>(params);
  });
  // The handlers spell their command word in their own error texts, so renaming a command here
  // means changing those strings too; for jump, that includes the word passed to SettledTown.
  DebugCommands::Register("dungeon", "dungeon ID [FLOOR]  (enter dungeon ID at the start of FLOOR, from 0)",
                          &DebugDungeon);
  DebugCommands::Register("jump", "jump LABEL  (the town's script goes on at LABEL)", &DebugJump);
  DebugCommands::Register("value", "value NAME [N]  (print a script value, or store N in it)", &DebugValue);
  DebugCommands::Register("unlock", "unlock ID  (dungeon ID appears in the dungeon list)", &DebugUnlock);
  DebugCommands::Register("time", "time DAY HH:MM  (set the clock: day 1-30)", &DebugTime);
}
