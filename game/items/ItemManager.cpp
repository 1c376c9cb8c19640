/*
 * Keeps the player's bag as an ordered list of item IDs, in which the same ID may stand several
 * times, and mirrors it as text in the preferences store. Changes go to the list first and are
 * then written by Save. A find takes two steps: ShowItem or ShowItemForBattleEnd copies a record
 * into ItemData and marks it as waiting, and GetItem puts its ID into the bag. Backup and Restore
 * hold a second copy of the list under a key of its own.
 */
#include "game/items/ItemManager.h"

#include <algorithm>
#include <memory>

#include "engine/Log.h"
#include "game/core/Lib.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/ItemData.h"

namespace {

std::unique_ptr<ItemManager>& Slot() {
  static std::unique_ptr<ItemManager> instance;
  return instance;
}

std::string BackupKey() { return std::string(ItemManager::KEY_ITEM_DATALIST) + ItemManager::BACKUP_SUFFIX; }

bool IsProtectCurseDead(const ItemManager::Item* item) {
  return item != nullptr && item->Type() == ItemManager::Item::EffectType::ProtectCurseDead;
}

}  // namespace

ItemManager& ItemManager::GetInstance() {
  auto& slot = Slot();
  if (!slot) {
    // The slot is filled before Load runs, so a call to GetInstance during loading would get this
    // object instead of starting another.
    slot.reset(new ItemManager());
    slot->Load();
  }
  return *slot;
}

bool ItemManager::HasInstance() { return Slot() != nullptr; }

// References from GetInstance end here; the next call builds a new manager from the stored list.
void ItemManager::ResetInstance() { Slot().reset(); }

std::string ItemManager::GetKey(std::string_view key) { return SettingData::GetKey(key); }

// Null means that the table has no such ID. Load, AddItem and the curse protection checks rely on
// that.
const ItemManager::Item* ItemManager::Record(int itemId) {
  auto& table = ::ItemData::GetInstance();
  return table.IsExistItemId(itemId) ? table.GetItemData(itemId) : nullptr;
}

void ItemManager::Load() {
  std::vector<int> read;
  Lib::SetIntListByString(read, PrefsStore::GetString(GetKey(KEY_ITEM_DATALIST), ""));
  listItem.clear();
  for (int id : read) {
    // Unknown IDs are skipped without using up room. The stored text is not rewritten here, so
    // they stay in it until the next Save.
    if (Record(id) == nullptr) {
      engine::Log::Error("ItemManager.Load: no item " + std::to_string(id) + " in the item table; dropped");
      continue;
    }
    if (static_cast<int>(listItem.size()) >= maxItemCount) {
      engine::Log::Error("ItemManager.Load: more than " + std::to_string(maxItemCount) +
                         " items saved; the rest are dropped");
      break;
    }
    listItem.push_back(id);
  }
}

void ItemManager::Save(bool isFlush) {
  PrefsStore::SetString(GetKey(KEY_ITEM_DATALIST), Lib::GetStringByIntList(listItem));
  if (isFlush) {
    PrefsStore::Flush(false);
    engine::Log::Info("ItemLoad.Save: isFlush = True");
  }
}

bool ItemManager::IsCanAddItem(int count) const {
  // Added up in long long so that a large count cannot overflow. With a limit of 10 and 9 items
  // held, a count of 1 fits and 2 does not.
  return static_cast<long long>(maxItemCount) >= static_cast<long long>(listItem.size()) + count;
}

bool ItemManager::AddItem(int itemId) {
  if (Record(itemId) == nullptr) {
    engine::Log::Error("ItemManager.AddItem: no item " + std::to_string(itemId) + " in the item table");
    return false;
  }
  if (!IsCanAddItem(1)) return false;
  listItem.push_back(itemId);
  Save(false);
  return true;
}

bool ItemManager::DropItem(int index) {
  if (index < 0 || index >= static_cast<int>(listItem.size())) {
    engine::Log::Error("ItemManager.DropItem: no entry " + std::to_string(index) + " in a bag of " +
                       std::to_string(listItem.size()));
    return false;
  }
  // Later entries move down by one, so an index taken before this call may name another item
  // afterwards.
  listItem.erase(listItem.begin() + index);
  Save(false);
  return true;
}

// Guards against an index that has gone stale. With a bag of 5, 7, 7, DropItem(0, 7) finds 5 at
// index 0, searches for 7 and removes the one at index 1; equal IDs are interchangeable, so the
// first will do.
bool ItemManager::DropItem(int index, int itemId) {
  if (index >= 0 && index < static_cast<int>(listItem.size()) && listItem[index] == itemId) return DropItem(index);
  const auto it = std::find(listItem.begin(), listItem.end(), itemId);
  if (it == listItem.end()) {
    engine::Log::Error("ItemManager.DropItem: the bag no longer holds item " + std::to_string(itemId));
    return false;
  }
  return DropItem(static_cast<int>(it - listItem.begin()));
}

// ---- finds ----------------------------------------------------------------------------------------

std::vector<const ItemManager::Item*> ItemManager::CreateTreasureItemList(int stageId, int floor) const {
  std::vector<int> levels;
  const auto* area = DungeonAreaTable::GetInstance().GetData(stageId, floor);
  Lib::SetIntListByString(levels, area != nullptr ? area->ItemeLvList : std::string());
  // An unknown area or an empty level list counts as level 1.
  if (levels.empty()) levels.push_back(1);
  std::vector<const Item*> list;
  for (const auto& item : ::ItemData::GetInstance().ListItem()) {
    for (int level : levels) {
      // An item is added once for each level that reaches its rarity, which weights the draw. With
      // levels 1 and 3, an item of rarity 1 enters twice and one of rarity 3 once.
      if (level >= item.ItemRare) list.push_back(&item);
    }
  }
  return list;
}

const ItemManager::Item* ItemManager::ShowItem(int stageId, int floor) {
  const auto list = CreateTreasureItemList(stageId, floor);
  // Cleared before the list is checked, so a failed find cannot leave the previous item for
  // GetItem to take.
  hasItemData = false;
  ItemData = Item{};
  if (list.empty()) {
    engine::Log::Error("ItemManager.ShowItem: no item for dungeon " + std::to_string(stageId) + " floor " +
                       std::to_string(floor));
    return nullptr;
  }
  ItemData = *list[static_cast<std::size_t>(Lib::GetRandomValue(static_cast<int>(list.size())))];
  hasItemData = true;
  engine::Log::Info(std::to_string(ItemData.ItemID) + "," + ItemData.ItemImage);
  return &ItemData;
}

const ItemManager::Item* ItemManager::ShowItemForBattleEnd(int itemId) {
  const Item* record = Record(itemId);
  hasItemData = record != nullptr;
  ItemData = record != nullptr ? *record : Item{};
  if (record == nullptr) {
    engine::Log::Error("ItemManager.ShowItemForBattleEnd: no item " + std::to_string(itemId));
    return nullptr;
  }
  return &ItemData;
}

// The find stays waiting whether or not AddItem succeeds. After a refusal for a full bag the
// caller can make room and call again; after a success a further call would add another copy.
bool ItemManager::GetItem() {
  if (!hasItemData) {
    engine::Log::Error("ItemManager.GetItem: no item is waiting to be taken");
    return false;
  }
  return AddItem(ItemData.ItemID);
}

// ---- counts and removals --------------------------------------------------------------------------

int ItemManager::GetCountItem(int id) const {
  return static_cast<int>(std::count(listItem.begin(), listItem.end(), id));
}

int ItemManager::RemoveItemWithCount(int id, int count) {
  int removed = 0;
  for (auto it = listItem.begin(); it != listItem.end() && removed < count;) {
    if (*it == id) {
      // erase returns the entry after the removed one, so the iterator moves on only in the other
      // branch. Asking for 3 of item 4 in a bag of 4, 4, 9 removes and returns 2.
      it = listItem.erase(it);
      ++removed;
    } else {
      ++it;
    }
  }
  if (removed > 0) Save(false);
  return removed;
}

void ItemManager::RemoveLifeOrb() {
  // The bag's limit serves as a count for "all of them", since Load and AddItem do not let the
  // list grow past it.
  RemoveItemWithCount(ID_LIFE_ORB, maxItemCount);
  Save(false);
}

bool ItemManager::IsHaveItemProtectCurseDead() const {
  return std::any_of(listItem.begin(), listItem.end(), [](int id) { return IsProtectCurseDead(Record(id)); });
}

const ItemManager::Item* ItemManager::DropItemProtectCurseDead() {
  for (std::size_t i = 0; i < listItem.size(); ++i) {
    const Item* item = Record(listItem[i]);
    if (!IsProtectCurseDead(item)) continue;
    DropItem(static_cast<int>(i));
    // The pointer comes from the item table and not from the bag, so it can still be used after
    // the drop. One item is spent per call, the first that protects.
    return item;
  }
  return nullptr;
}

// ---- backup and the tutorial ----------------------------------------------------------------------

void ItemManager::Backup() {
  const std::string key = GetKey(BackupKey());
  // A backup already held is kept, so a second call before Restore does not replace the first bag
  // with a later one.
  if (!PrefsStore::GetString(key, "").empty()) return;
  PrefsStore::SetString(key, Lib::GetStringByIntList(listItem));
}

void ItemManager::Restore() {
  const std::string key = GetKey(BackupKey());
  PrefsStore::SetString(GetKey(KEY_ITEM_DATALIST), PrefsStore::GetString(key, ""));
  // Backup writes only while this key is empty, so clearing it lets the next one through. It also
  // means that a Restore without a backup behind it leaves an empty bag.
  PrefsStore::SetString(key, "");
  // The bag in memory follows, or the next change would write the old bag over the restored one.
  Load();
}

void ItemManager::SetTutorialItem() {
  // The first 1 is the number of entries and the second the item ID: the whole bag is replaced by
  // a single item 1.
  listItem.assign(1, 1);
  Save(false);
}
