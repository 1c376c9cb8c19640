#pragma once
#include <string>
#include <vector>

#include <string_view>

#include "game/data/Entity_CharacterData.h"
#include "game/data/TableLookup.h"

// Lookup of the characters. Text ids are resolved when the table is loaded.
class CharacterData : public TableLookup<CharacterData, Entity_CharacterData::Param> {
 public:
  static constexpr const char* data_file = "Data/CharacterData";
  // The character with this id (not a position), or null.
  Param* GetCharacterByIndex(int index);
  // The first character whose NameId, FirstLookNameId, JumpName or SecondNameId (in this order) equals
  // name, ignoring letter case; null when none does or name is empty.
  Param* GetCharacterByNameId(std::string_view name);
  bool Exists(int id) { return GetCharacterByIndex(id) != nullptr; }
  const std::vector<Param>& List() const { return list; }
  std::vector<Param>& MutableList() { return list; }

 private:
  friend class TableLookup<CharacterData, Param>;
  CharacterData() = default;
  void AfterLoad();
};
