/*
 * Finds items by id; since GetItemData answers an unknown id with the first row, callers that must
 * notice one ask IsExistItemId.
 */
#include "game/data/ItemData.h"

ItemData::Param* ItemData::GetItemData(int itemId) {
  if (itemId < 0) return nullptr;
  if (Param* row = FindFirst([itemId](const Param& r) { return r.ItemID == itemId; })) return row;
  engine::Log::Error("GetItemData: invalid itemId = " + std::to_string(itemId));
  return FirstRow();
}

bool ItemData::IsExistItemId(int itemId) {
  return FindFirst([itemId](const Param& r) { return r.ItemID == itemId; }) != nullptr;
}
