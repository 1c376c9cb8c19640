#pragma once
#include "game/data/Entity_DungeonData.h"
#include "game/data/TableLookup.h"

// Lookup of the dungeon table.
class DungeonData : public TableLookup<DungeonData, Entity_DungeonData::Param> {
 public:
  static constexpr const char* data_file = "Data/DungeonData";
  // The dungeon with this id, or null.
  Param* GetData(int id);
  bool Exists(int id) { return GetData(id) != nullptr; }
  const std::vector<Param>& List() const { return list; }

 private:
  friend class TableLookup<DungeonData, Param>;
  DungeonData() = default;
};
