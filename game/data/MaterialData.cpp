/*
 * Finds materials by id; Exists searches on its own because GetMaterialData would answer an
 * unknown id with the first row.
 */
#include "game/data/MaterialData.h"

MaterialData::Param* MaterialData::GetMaterialData(int itemId) {
  if (itemId < 0) return nullptr;
  if (Param* row = FindFirst([itemId](const Param& r) { return r.Id == itemId; })) return row;
  engine::Log::Error("GetMaterialData: invalid itemId = " + std::to_string(itemId));
  return FirstRow();
}

bool MaterialData::Exists(int itemId) {
  return FindFirst([itemId](const Param& r) { return r.Id == itemId; }) != nullptr;
}
