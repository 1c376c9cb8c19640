#pragma once
#include "game/data/Entity_DungeonEvent.h"
#include "game/data/TableLookup.h"

// Lookup of the floor event table.
class DungeonEvent : public TableLookup<DungeonEvent, Entity_DungeonEvent::Param> {
 public:
  static constexpr const char* data_file = "Data/DungeonEvent";
  // As DungeonAreaTable::GetData: floor counted from 0; when there is none, logs and gives the first row.
  Param* GetData(int dungeonId, int floor);
  Param* FindData(int dungeonId, int floor);
  const std::vector<Param>& List() const { return list; }

 private:
  friend class TableLookup<DungeonEvent, Param>;
  DungeonEvent() = default;
};
