/*
 * Initializes the recipes after loading and finds one by what it produces.
 */
#include "game/data/MaterialCraftData.h"

void MaterialCraftData::AfterLoad() {
  for (auto& row : list) row.Initialize();
}

MaterialCraftData::Param* MaterialCraftData::GetCraftData(CraftType type, int itemId) {
  if (itemId == -1) return nullptr;
  Param* found = FindFirst([type, itemId](const Param& r) {
    // The type picks the id column, as the same number can name an item and a material.
    switch (type) {
      case CraftType::Item: return r.CraftItemId == itemId;
      case CraftType::Equip: return r.CraftEquipId == itemId;
      case CraftType::Material: return r.CraftMaterialId == itemId;
    }
    return false;
  });
  // Ids below -1 miss without a log.
  if (found == nullptr && itemId >= 0) {
    engine::Log::Error("GetCraftMaterialData: invalid materialId = " + std::to_string(itemId));
  }
  return found;
}
