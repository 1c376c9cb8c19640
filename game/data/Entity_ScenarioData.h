#pragma once
#include <string>
#include <vector>

#include "game/data/TableReader.h"

// Table ScenarioData: one row of the town's scripts.
struct Entity_ScenarioData {
  struct Param {
    std::string Name;     // label of the row; empty for unlabelled rows
    std::string Command;  // command keyword; empty does nothing
    std::string Data;     // first argument
    std::string Data2;    // second argument
    std::string Comment;  // designer note; the condition of select_if

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
