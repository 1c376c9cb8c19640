/*
 * Finds a dungeon by its Id column, not by row position.
 */
#include "game/data/DungeonData.h"

DungeonData::Param* DungeonData::GetData(int id) {
  return FindFirst([id](const Param& row) { return row.Id == id; });
}
