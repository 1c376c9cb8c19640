#pragma once
#include <string>
#include <vector>

#include "game/data/TableReader.h"

// Table DungeonData: one dungeon.
struct Entity_DungeonData {
  struct Param {
    int Id = 0;
    int Level = 0;  // difficulty used by many formulas
    std::string NameJp;
    std::string NameEn;
    std::string DescJp;
    std::string DescEn;
    int MaxFloor = 0;  // number of floors
    std::string DescNoEventJp;  // shown in an area without an event
    std::string DescNoEventEn;
    bool IsUpStair = false;  // the floor label has no basement prefix "B"

    const std::string& Name() const;
    const std::string& Desc() const;
    const std::string& DescNoEvent() const;

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
