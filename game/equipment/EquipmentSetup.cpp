/*
 * Links the equipment code to the rest of the game by filling function slots that the player
 * state, the dungeon and the equipment manager call later. Install fills the player links first,
 * then registers three window controllers by name, and then sets the dungeon's shop links, the
 * curse notice and the debug command. The lambdas look up their singletons and windows when they
 * run, so no pointer to a window of a scene is held here. The debug command parses its words in
 * order, builds one piece and hands it to the equipment manager.
 */
#include "game/equipment/EquipmentSetup.h"

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BehaviourRegistry.h"
#include "engine/Log.h"
#include "game/core/DebugCommands.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/data/EquipData.h"
#include "game/dungeon/DungeonController.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/equipment/EquipManager.h"
#include "game/equipment/EquipWindowController.h"
#include "game/equipment/ShopWindowController.h"
#include "game/equipment/StorageWindowController.h"
#include "game/presentation/DialogOk.h"
#include "game/presentation/SoundManager.h"

namespace {

using Result = engine::HeadlessRunner::Result;
using Status = EquipItemInfo::StatusType;

// The index of the matching name is cast straight to the enum, so the names must stay in the
// enum's numeric order. For example "cursed" is upper-cased, matches index 2 and gives the same
// status as the word "2".
std::optional<Status> ReadStatus(const std::string& word) {
  static const std::array<const char*, 4> names = {"NORMAL", "MASTERPIECE", "CURSED", "BROKEN"};
  const std::string upper = Lib::ToUpperAscii(word);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (upper == names[i]) return static_cast<Status>(i);
  }
  const auto number = Lib::TryStringToInt(word);
  // The range test comes before the cast: "3" passes, while "4" and "-1" end as nullopt instead of
  // an enum value without a name.
  if (number && *number >= 0 && *number < static_cast<int>(names.size())) return static_cast<Status>(*number);
  return std::nullopt;
}

// debug give equip ID [PLUS] [STATUS]: an identified piece into the bag.
Result GiveEquip(engine::HeadlessRunner& runner, const std::string& args) {
  std::istringstream in(args);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  const char* usage = "debug give equip ID [PLUS] [STATUS]";
  if (words.empty() || words.size() > 3) return DebugCommands::Error(std::string("usage: ") + usage);
  const auto id = Lib::TryStringToInt(words[0]);
  // A word that is not a number skips the lookup and leaves a null record, so it meets the same
  // error as an ID for which the table returns null.
  const EquipManager::Record* record = id ? EquipData::GetInstance().GetItemData(*id) : nullptr;
  if (record == nullptr) return DebugCommands::Error("debug give equip: no equipment " + words[0]);
  int plus = 0;
  if (words.size() > 1) {
    const auto value = Lib::TryStringToInt(words[1]);
    if (!value) return DebugCommands::Error("debug give equip: PLUS is not a number: " + words[1]);
    plus = *value;
  }
  Status status = Status::Normal;
  // The words go by position, so a STATUS can be given only after a PLUS; a missing word keeps 0
  // or Normal.
  if (words.size() > 2) {
    const auto value = ReadStatus(words[2]);
    if (!value) {
      return DebugCommands::Error("debug give equip: STATUS is normal, masterpiece, cursed, broken or 0..3: " +
                                  words[2]);
    }
    status = *value;
  }
  EquipManager& manager = EquipManager::GetInstance();
  const EquipItemInfo piece(*record, plus, false, status);
  if (!manager.AddItem(piece)) return DebugCommands::Error("debug give equip: the bag is full");
  PlayerData::GetInstance().ShowStatus();
  runner.Out() << "gave " << piece.Name() << " (" << piece.SavedForm() << "), bag " << manager.ListItem().size()
               << "/" << manager.MaxItemCount() << "\n";
  return DebugCommands::Ok();
}

}  // namespace

void EquipmentSetup::LinkPlayer() {
  auto& links = PlayerData::Subsystems();
  // The manager is fetched at each call instead of being captured, so the totals follow the equip
  // slots as they change and the link can be made before the manager is first used.
  links.equipTotal = [](PlayerData::Param param) {
    const EquipManager& equip = EquipManager::GetInstance();
    switch (param) {
      case PlayerData::Param::Vit: return equip.GetTotalVit();
      case PlayerData::Param::Str: return equip.GetTotalStr();
      case PlayerData::Param::Int: return equip.GetTotalInt();
      case PlayerData::Param::Agi: return equip.GetTotalAgi();
      case PlayerData::Param::Dex: return equip.GetTotalDex();
      case PlayerData::Param::Men: return equip.GetTotalMen();
    }
    // Reached by a parameter without a case above: equipment adds nothing to it.
    return 0;
  };
  links.totalEquipWeight = [] { return EquipManager::GetInstance().GetTotalEquipWeight(); };
}

void EquipmentSetup::Install() {
  LinkPlayer();
  auto& behaviours = engine::BehaviourRegistry::Get();
  behaviours.Register<EquipWindowController>("EquipWindowController");
  behaviours.Register<ShopWindowController>("ShopWindowController");
  behaviours.Register<StorageWindowController>("StorageWindowController");
  // The dungeon's merchant: the shop at one and a half times the price; leaving it gives the dungeon its
  // input back.
  auto& windows = DungeonLinks::Get().windows;
  windows.openEquipShopWindow = [](const std::string& itemIdList) {
    ShopWindowController* shop = ShopWindowController::GetInstance();
    if (shop == nullptr) {
      engine::Log::Error("openEquipShopWindow: the screen has no equipment shop");
      // The callback that gives the input back is handed over with OpenWindow, which this path
      // never reaches, so it has to be done here or the dungeon would be left without input.
      if (DungeonController* dungeon = DungeonController::GetInstance()) dungeon->DisableInput(false);
      return;
    }
    // The half-price flag has no effect here, because GetItemPrice tests for the dungeon first.
    // The dungeon is looked up again when the shop closes, as it may be gone by then.
    shop->OpenWindow(itemIdList, ShopWindowController::AreaType::Dungeon, false, [] {
      if (DungeonController* dungeon = DungeonController::GetInstance()) dungeon->DisableInput(false);
    });
  };
  // The capture copies the handler already in the slot before the assignment replaces it, so
  // handlers linked earlier still run, ahead of this one. Code that sets this slot after Install
  // has to chain in the same way, or the shop would no longer close with the others.
  windows.closeShopWindows = [previous = windows.closeShopWindows] {
    if (previous) previous();
    if (ShopWindowController* shop = ShopWindowController::GetInstance()) shop->CloseSilently();
  };
  EquipManager::Presentation().showCursedDialog = [](Str message) {
    SoundManager::GetInstance().PlaySE(SoundManager::SE::Monster_Curse);
    DialogOk::Show(0, nullptr, message, DialogOk::Callback{});
  };
  DebugCommands::Register("give equip", "give equip ID [PLUS] [STATUS]: an identified piece into the bag (STATUS "
                                        "normal, masterpiece, cursed or broken)",
                          GiveEquip);
}
