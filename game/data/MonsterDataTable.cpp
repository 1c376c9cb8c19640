/*
 * Finds monsters by id; GetItemData builds on the exact search of FindItemData and adds the log
 * and the first-row fallback.
 */
#include "game/data/MonsterDataTable.h"

MonsterDataTable::Param* MonsterDataTable::FindItemData(int itemId) {
  return FindFirst([itemId](const Param& r) { return r.MonsterID == itemId; });
}

MonsterDataTable::Param* MonsterDataTable::GetItemData(int itemId) {
  if (itemId < 0) return nullptr;
  if (Param* row = FindItemData(itemId)) return row;
  engine::Log::Error("GetItemData: invalid itemId = " + std::to_string(itemId));
  return FirstRow();
}
