#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Entity_ItemData.h"

// The bag of consumable items: up to 20 item ids in the order they were obtained (an id may repeat),
// saved under the play mode's "ItemLoad.DataList"; the chest loot list of a floor; and the pending find of
// a chest or a monster drop, which GetItem() puts into the bag.
//
// What the chests, drops, shops, quests and crafting call: IsCanAddItem and AddItem, the pending find
// (ShowItem for a chest, ShowItemForBattleEnd for a drop, then GetItem), GetCountItem and
// RemoveItemWithCount for key items. Every change is written to the store at once without flushing the
// file; the next flushing save (the player's, after every step) writes it.
class ItemManager {
 public:
  using Item = Entity_ItemData::Param;

  static constexpr int ID_LIFE_ORB = 28;
  static constexpr const char* KEY_ITEM_DATALIST = "ItemLoad.DataList";
  static constexpr const char* BACKUP_SUFFIX = "Backup";
  static constexpr int DefaultMaxItemCount = 20;
  static constexpr const char* DefaultImagePath = "Images/Item/";

  static ItemManager& GetInstance();  // created and loaded on first use
  static bool HasInstance();
  static void ResetInstance();  // tests; a new process

  const std::vector<int>& ListItem() const { return listItem; }
  int MaxItemCount() const { return maxItemCount; }
  const std::string& ImagePath() const { return imagePath; }

  // Reads the bag of the current play mode. Ids the item table does not hold are dropped and the bag is
  // cut to its size, each logged: an entry that names no item could be neither shown nor used.
  void Load();
  void Save(bool isFlush);
  static std::string GetKey(std::string_view key);

  bool IsCanAddItem(int count) const;
  // Appends the id when one more fits and the item table holds it; false (nothing changes) otherwise.
  bool AddItem(int itemId);
  // Removes the entry at index; false (logged) for an index outside the bag.
  bool DropItem(int index);
  // Removes the entry a use started on: the entry at index when it still holds itemId, else the first
  // entry holding itemId (the bag may have moved while the use played). False when the bag holds none.
  bool DropItem(int index, int itemId);

  // ---- finds ------------------------------------------------------------------------------------------
  // The chest loot list of a floor (floor counted from 0): every item once for each level of the floor's
  // ItemeLvList ("1" when empty) that reaches its rarity, in table order.
  std::vector<const Item*> CreateTreasureItemList(int stageId, int floor) const;
  // Chooses a chest item for the floor and makes it the pending find. Null when the loot list is empty:
  // there is nothing to find (the chest gives something else).
  const Item* ShowItem(int stageId, int floor);
  // A monster's drop becomes the pending find. Null (and no pending find) for an id with no record.
  const Item* ShowItemForBattleEnd(int itemId);
  // The pending find, or null.
  const Item* PendingItem() const { return hasItemData ? &ItemData : nullptr; }
  // Adds the pending find; false when there is none or it does not fit.
  bool GetItem();

  // ---- counts and removals ------------------------------------------------------------------------
  int GetCountItem(int id) const;
  // Removes the first count entries holding id (fewer when the bag holds fewer) and saves the bag, so
  // key items a quest took stay taken whatever the quest saves next. Answers how many went.
  int RemoveItemWithCount(int id, int count);
  // Every life orb goes (the ending starts).
  void RemoveLifeOrb();
  bool IsHaveItemProtectCurseDead() const;
  // Spends the first curse-warding item of the bag and answers its record; null when there is none.
  const Item* DropItemProtectCurseDead();

  // ---- backup and the tutorial ----------------------------------------------------------------------
  // Keeps the bag under "ItemLoad.DataListBackup" unless a backup is already there.
  void Backup();
  // Puts the backup back as the bag, empties the backup and reloads the bag from it.
  void Restore();
  // The bag becomes a single item 1.
  void SetTutorialItem();

  std::vector<int> listItem;
  int maxItemCount = DefaultMaxItemCount;
  std::string imagePath = DefaultImagePath;
  Item ItemData;  // the pending find, when hasItemData
  bool hasItemData = false;

 private:
  ItemManager() = default;
  static const Item* Record(int itemId);  // exact lookup, no fallback
};
