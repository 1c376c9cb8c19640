/*
 * Finds the row for a dungeon floor, converting the caller's floor from 0-based to the table's
 * 1-based count: floor 0 matches Floor 1.
 */
#include "game/data/DungeonAreaTable.h"

DungeonAreaTable::Param* DungeonAreaTable::FindData(int dungeonId, int floor) {
  return FindFirst([&](const Param& row) { return row.DungeonId == dungeonId && row.Floor == floor + 1; });
}

DungeonAreaTable::Param* DungeonAreaTable::GetData(int dungeonId, int floor) {
  if (Param* row = FindData(dungeonId, floor)) return row;
  // The message gives the floor as the table counts it.
  engine::Log::Error("GetData is not found: dungeonId = " + std::to_string(dungeonId) +
                     ", floor = " + std::to_string(floor + 1));
  return FirstRow();
}
