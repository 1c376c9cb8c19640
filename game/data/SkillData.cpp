/*
 * Finds skills by id or by weapon type; the first match counts.
 */
#include "game/data/SkillData.h"

SkillData::Param* SkillData::GetItemData(int itemId) {
  if (itemId < 0) return nullptr;
  if (Param* row = FindFirst([itemId](const Param& r) { return r.Id == itemId; })) return row;
  engine::Log::Error("GetItemData: invalid itemId = " + std::to_string(itemId));
  return FirstRow();
}

bool SkillData::Exists(int itemId) {
  // Searches for itself instead of asking GetItemData, whose fallback row would make unknown ids
  // look present.
  return FindFirst([itemId](const Param& r) { return r.Id == itemId; }) != nullptr;
}

SkillData::Param* SkillData::GetWeaponSkill(Entity_EquipData::Param::Type type) {
  return FindFirst([type](const Param& r) { return r.WeaponType() == type; });
}
