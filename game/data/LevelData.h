#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_LevelData.h"
#include "game/data/TableLookup.h"

// Lookup of the player levels.
class LevelData : public TableLookup<LevelData, Entity_LevelData::Param> {
 public:
  static constexpr const char* data_file = "Data/LevelData";
  // The row of this level, or null.
  Param* GetData(int level);
  // Exp of the level's row, 0 when there is none.
  int GetNextExperienceByLevelUp(int currentLevel);
  // Growth points at this level for PlayerData.GrowType 1..5; 0 for None, any other type or no row.
  int GetGrowPointByGrowTypeAndLevel(int type, int level);
  const std::vector<Param>& List() const { return list; }

 private:
  friend class TableLookup<LevelData, Param>;
  LevelData() = default;
};
