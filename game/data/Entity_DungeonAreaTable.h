#pragma once
#include <string>
#include <vector>

#include "game/data/TableReader.h"

// Table DungeonAreaTable: generation settings of one dungeon floor.
struct Entity_DungeonAreaTable {
  struct Param {
    int DungeonId = 0;
    int Floor = 0;  // counted from 1
    std::string DataFileName;  // picture folder: Images/Stage/<DataFileName>/<DataFileName>_<area>
    int MaxArea = 0;
    int MaxDeadEnd = 0;
    int PlusMinus = 0;  // random spread of MaxArea and MaxDeadEnd
    std::string TreasureLvList;    // "1,2": rarity levels of chest equipment
    std::string TreasureExLvList;  // rarity levels of special chests
    std::string ItemeLvList;       // rarity levels of chest items and materials
    float PercentRareEquip = 0.0f;
    std::string RareEquipLvList;
    bool IsExistSpring = false;

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
