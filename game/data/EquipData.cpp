/*
 * Finds an equipment row by Id, without logging a miss.
 */
#include "game/data/EquipData.h"

EquipData::Param* EquipData::GetItemData(int itemId) {
  return FindFirst([itemId](const Param& r) { return r.Id == itemId; });
}
