/*
 * Looks up skills by id, with a forgiving path that falls back to the first row and a strict one
 * that only tests existence.
 */
#include "game/data/CharacterSkill.h"

CharacterSkill::Param* CharacterSkill::GetItemData(int itemId) {
  // Negative ids leave before the search, so they are neither logged nor replaced by the first
  // row.
  if (itemId < 0) return nullptr;
  if (Param* row = FindFirst([itemId](const Param& r) { return r.Id == itemId; })) return row;
  engine::Log::Error("GetItemData: invalid itemId = " + std::to_string(itemId));
  return FirstRow();
}

bool CharacterSkill::Exists(int itemId) {
  return FindFirst([itemId](const Param& r) { return r.Id == itemId; }) != nullptr;
}
