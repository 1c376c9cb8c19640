#pragma once
#include <vector>

#include "game/data/TableReader.h"

// Table LevelData: one player level.
struct Entity_LevelData {
  struct Param {
    int Level = 0;
    int Exp = 0;  // experience needed to rise from this level
    int GrowType1 = 0, GrowType2 = 0, GrowType3 = 0, GrowType4 = 0, GrowType5 = 0;  // growth points

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
