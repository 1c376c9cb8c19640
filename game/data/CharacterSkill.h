#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_CharacterSkill.h"
#include "game/data/TableLookup.h"

// Lookup of the characters' passive skills.
class CharacterSkill : public TableLookup<CharacterSkill, Entity_CharacterSkill::Param> {
 public:
  static constexpr const char* data_file = "Data/CharacterSkill";
  // The skill with this id. A negative id gives null; an unknown id logs and gives the first row.
  Param* GetItemData(int itemId);
  // Whether the id names a row (no fallback, no log): for ids read from saved data.
  bool Exists(int itemId);
  const std::vector<Param>& ListItem() const { return list; }

 private:
  friend class TableLookup<CharacterSkill, Param>;
  CharacterSkill() = default;
};
