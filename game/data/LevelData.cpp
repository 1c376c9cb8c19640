/*
 * Reads experience and growth points from the row of a level, turning a missing row into 0 so that
 * callers need no null check.
 */
#include "game/data/LevelData.h"

LevelData::Param* LevelData::GetData(int level) {
  return FindFirst([level](const Param& r) { return r.Level == level; });
}

int LevelData::GetNextExperienceByLevelUp(int currentLevel) {
  const Param* row = GetData(currentLevel);
  return row != nullptr ? row->Exp : 0;
}

int LevelData::GetGrowPointByGrowTypeAndLevel(int type, int level) {
  const Param* row = GetData(level);
  if (row == nullptr) return 0;
  // Type 3 at level 10 reads GrowType3 of the level 10 row.
  switch (type) {
    case 1: return row->GrowType1;
    case 2: return row->GrowType2;
    case 3: return row->GrowType3;
    case 4: return row->GrowType4;
    case 5: return row->GrowType5;
    default: return 0;
  }
}
