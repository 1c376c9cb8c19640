#pragma once
#include "game/data/Entity_DungeonAreaTable.h"
#include "game/data/TableLookup.h"

// Lookup of the floor generation table.
class DungeonAreaTable : public TableLookup<DungeonAreaTable, Entity_DungeonAreaTable::Param> {
 public:
  static constexpr const char* data_file = "Data/DungeonAreaTable";
  // The row of dungeonId and floor (counted from 0; the table counts from 1). When there is none: logs
  // and gives the first row (null only for an empty table).
  Param* GetData(int dungeonId, int floor);
  // The exact row, or null without a log.
  Param* FindData(int dungeonId, int floor);
  const std::vector<Param>& List() const { return list; }

 private:
  friend class TableLookup<DungeonAreaTable, Param>;
  DungeonAreaTable() = default;
};
