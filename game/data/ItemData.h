#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_ItemData.h"
#include "game/data/TableLookup.h"

// Lookup of the consumable items.
class ItemData : public TableLookup<ItemData, Entity_ItemData::Param> {
 public:
  static constexpr const char* data_file = "Data/ItemData";
  // The item with this id. A negative id gives null; an unknown id logs and gives the first row.
  Param* GetItemData(int itemId);
  // Whether the id names a row (no fallback, no log).
  bool IsExistItemId(int itemId);
  bool Exists(int itemId) { return IsExistItemId(itemId); }
  const std::vector<Param>& ListItem() const { return list; }

 private:
  friend class TableLookup<ItemData, Param>;
  ItemData() = default;
};
