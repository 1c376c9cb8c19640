/*
 * Connects the bag, the materials and the item windows to the rest of the program: layouts get
 * their item behaviours, the dungeon gets callbacks into the bag and the shop, and the debug
 * console gets its item commands. Install() does the registering; the command functions and
 * callbacks run later, and fetch the managers and scene controllers at that moment instead of
 * keeping pointers to them. Commands check their arguments before they change anything, print what
 * happened through the runner and report success or failure in the returned Result.
 */
#include "game/items/ItemSetup.h"

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BehaviourRegistry.h"
#include "game/core/Const.h"
#include "game/core/DebugCommands.h"
#include "game/core/Lib.h"
#include "game/data/ItemData.h"
#include "game/data/MaterialData.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/dungeon/DungeonController.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemShopWindowController.h"
#include "game/items/ItemWindowController.h"
#include "game/items/ItemUseController.h"
#include "game/items/MaterialManager.h"

namespace {

using Result = engine::HeadlessRunner::Result;

// Splits at whitespace; a run of blanks counts as one separator, so blank arguments give an empty
// list.
std::vector<std::string> Words(const std::string& args) {
  std::istringstream in(args);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Reads "ID [N]"; N defaults to 1.
bool ReadIdAndCount(const std::string& args, const char* usage, int& id, int& count, Result& error) {
  const auto words = Words(args);
  // A third word is an error rather than ignored, so "5 2 9" gives nothing instead of two pieces
  // of 5.
  if (words.empty() || words.size() > 2) {
    error = DebugCommands::Error(std::string("usage: debug ") + usage);
    return false;
  }
  const auto readId = Lib::TryStringToInt(words[0]);
  const auto readCount = words.size() > 1 ? Lib::TryStringToInt(words[1]) : std::optional<int>(1);
  if (!readId || !readCount) {
    error = DebugCommands::Error(std::string("usage: debug ") + usage + " (numbers)");
    return false;
  }
  // Both outputs are written only once both words have parsed. Their range is left to the callers,
  // because they differ: items need a count of 1 or more, materials also take a negative one.
  id = *readId;
  count = *readCount;
  return true;
}

// Lists the entries in bag order as "id name", so an entry's position in the text, counted from 0,
// is the INDEX that "use item" expects. An id without a record shows "?" as its name.
std::string BagText() {
  std::string text;
  for (int id : ItemManager::GetInstance().ListItem()) {
    const auto* item = ItemData::GetInstance().IsExistItemId(id) ? ItemData::GetInstance().GetItemData(id) : nullptr;
    text += (text.empty() ? "" : ", ") + std::to_string(id) + " " + (item != nullptr ? item->ItemNameEn : "?");
  }
  return text.empty() ? "empty" : text;
}

// debug give item ID [N]: N of the item into the bag, as far as they fit; the file is written.
Result GiveItem(engine::HeadlessRunner& runner, const std::string& args) {
  const char* usage = "give item ID [N]";
  int id = 0, count = 0;
  Result error;
  if (!ReadIdAndCount(args, usage, id, count, error)) return error;
  // Must come before the adding: the output line further down reads the item's record without a
  // null test.
  if (!ItemData::GetInstance().IsExistItemId(id)) return DebugCommands::Error("debug give item: no item " + std::to_string(id));
  if (count < 1) return DebugCommands::Error("debug give item: N must be 1 or more");
  ItemManager& bag = ItemManager::GetInstance();
  // Counts what really went in. With 18 of 20 places taken and N = 5, two adds succeed, the third
  // fails and ends the loop, and given stays at 2.
  int given = 0;
  while (given < count && bag.AddItem(id)) ++given;
  // AddItem leaves the file unflushed, so this save is what makes the gift last if the run ends
  // now.
  bag.Save(true);
  runner.Out() << "gave " << given << " x " << ItemData::GetInstance().GetItemData(id)->ItemNameEn << ", bag "
               << bag.ListItem().size() << "/" << bag.MaxItemCount() << "\n";
  // A partial gift is still an error, but the items that did fit stay in the bag and are already
  // saved.
  if (given < count) return DebugCommands::Error("debug give item: the bag is full after " + std::to_string(given));
  return DebugCommands::Ok();
}

// debug give material ID [N]: N pieces (a negative N spends); the file is written.
Result GiveMaterial(engine::HeadlessRunner& runner, const std::string& args) {
  const char* usage = "give material ID [N]";
  int id = 0, count = 0;
  Result error;
  if (!ReadIdAndCount(args, usage, id, count, error)) return error;
  if (!MaterialData::GetInstance().Exists(id)) {
    return DebugCommands::Error("debug give material: no material " + std::to_string(id));
  }
  MaterialManager& materials = MaterialManager::GetInstance();
  // Zero and negative counts go straight to the manager. Unlike a full bag, a material that does
  // not fit is no error here: the line only gains "(full)" and the command answers Ok.
  const bool fitted = materials.AddItem(id, count);
  materials.Save(true);
  runner.Out() << "material " << id << " " << MaterialData::GetInstance().GetMaterialData(id)->NameEn << ": "
               << materials.GetCount(id) << "/" << Const::Param::MaxMaterialCount << (fitted ? "" : " (full)") << "\n";
  return DebugCommands::Ok();
}

// debug use item INDEX: the use button on bag entry INDEX (from 0).
Result UseItem(engine::HeadlessRunner& runner, const std::string& args) {
  const auto words = Words(args);
  // A missing, an extra and a non-numeric word all end as nullopt, so they share one usage error.
  const auto index = words.size() == 1 ? Lib::TryStringToInt(words[0]) : std::nullopt;
  if (!index) return DebugCommands::Error("usage: debug use item INDEX");
  ItemUseController* controller = ItemUseController::GetInstance();
  if (controller == nullptr) return DebugCommands::Error("debug use item: items are used on the town screen");
  const auto& list = ItemManager::GetInstance().ListItem();
  // The size is cast to int so that the comparison stays signed. With three entries, 0 to 2 pass,
  // and 3 or -1 gets the error that lists the bag.
  if (*index < 0 || *index >= static_cast<int>(list.size())) {
    return DebugCommands::Error("debug use item: the bag has no entry " + words[0] + " (" + BagText() + ")");
  }
  // A use can go on after Use() has returned, so a second one is turned away until the first has
  // ended.
  if (controller->IsUsing()) return DebugCommands::Error("debug use item: a use is still running");
  const auto kind = controller->Use(*index);
  // Indexed by the numeric value of the kind that Use() answers: the order must match that enum,
  // and a new kind needs its name here or the lookup runs past the end.
  static constexpr const char* names[] = {"nothing", "refused", "consumed", "handed to the battle",
                                          "random box", "witch's eye", "warp stone"};
  runner.Out() << "use item " << *index << ": " << (kind ? names[static_cast<int>(*kind)] : "not started") << "\n";
  return DebugCommands::Ok();
}

Result ShowBag(engine::HeadlessRunner& runner, const std::string&) {
  runner.Out() << "bag: " << BagText() << "\n";
  std::string text;
  for (const auto& material : MaterialManager::GetInstance().ListItem()) {
    text += (text.empty() ? "" : ", ") + material.StringData();
  }
  runner.Out() << "materials: " << (text.empty() ? "none" : text) << "\n";
  return DebugCommands::Ok();
}

}  // namespace

// The dungeon receives only the item's name, or nullopt when the bag holds no such item. By the
// time the name arrives the item has already been spent, so the callback must be called only when
// the protection is really needed.
void ItemSetup::LinkDungeon() {
  DungeonLinks::Get().items.dropItemProtectCurseDead = []() -> std::optional<std::string> {
    const auto* item = ItemManager::GetInstance().DropItemProtectCurseDead();
    if (item == nullptr) return std::nullopt;
    return item->Name();
  };
}

void ItemSetup::Install() {
  // This controller is built from the layout's params, so it needs its own factory; the two
  // windows below are registered by type alone.
  engine::BehaviourRegistry::Get().Register("ItemUseController", [](engine::Node&, const nlohmann::json& params) {
    return std::make_unique<ItemUseController>(params);
  });
  LinkDungeon();
  engine::BehaviourRegistry::Get().Register<ItemWindowController>("ItemWindowController");
  engine::BehaviourRegistry::Get().Register<ItemShopWindowController>("ItemShopWindowController");
  // The dungeon's merchant: the item shop at one and a half times the price; leaving it gives the dungeon
  // its input back.
  auto& windows = DungeonLinks::Get().windows;
  windows.openItemShopWindow = [](const std::string& itemIdList) {
    ItemShopWindowController* shop = ItemShopWindowController::GetInstance();
    if (shop == nullptr) {
      engine::Log::Error("openItemShopWindow: the screen has no item shop");
      // With no shop there is no closing callback either, so the input must be given back here, or
      // the dungeon would stay without it.
      if (DungeonController* dungeon = DungeonController::GetInstance()) dungeon->DisableInput(false);
      return;
    }
    // The dungeon is looked up again when the player leaves, because the controller present at
    // opening may be gone by then.
    shop->OpenWindow(itemIdList, ItemShopWindowController::AreaType::Dungeon, [] {
      if (DungeonController* dungeon = DungeonController::GetInstance()) dungeon->DisableInput(false);
    });
  };
  // The handler installed earlier is copied into the new one before the assignment replaces it, so
  // both run, the earlier one first. Each further Install() would add another layer to this chain.
  windows.closeShopWindows = [previous = windows.closeShopWindows] {
    if (previous) previous();
    if (ItemShopWindowController* shop = ItemShopWindowController::GetInstance()) shop->CloseSilently();
  };
  DebugCommands::Register("give item", "give item ID [N]: N of item ID into the bag (default 1)", GiveItem);
  DebugCommands::Register("give material", "give material ID [N]: N pieces of material ID (default 1; negative spends)",
                          GiveMaterial);
  DebugCommands::Register("use item", "use item INDEX: use bag entry INDEX (from 0) as the use button does", UseItem);
  DebugCommands::Register("bag", "bag: the items in the bag and the materials held", ShowBag);
}
