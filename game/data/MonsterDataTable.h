#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_MonsterData.h"
#include "game/data/TableLookup.h"

// Lookup of the monster kinds.
class MonsterDataTable : public TableLookup<MonsterDataTable, Entity_MonsterData::Param> {
 public:
  static constexpr const char* data_file = "Data/MonsterData";
  // The monster with this id. A negative id gives null; an unknown id logs and gives the first row.
  Param* GetItemData(int itemId);
  // The exact row or null, without a log.
  Param* FindItemData(int itemId);
  bool Exists(int itemId) { return FindItemData(itemId) != nullptr; }
  const std::vector<Param>& ListItem() const { return list; }

 private:
  friend class TableLookup<MonsterDataTable, Param>;
  MonsterDataTable() = default;
};
