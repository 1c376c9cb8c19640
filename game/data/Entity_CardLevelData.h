#pragma once
#include <vector>

#include "game/data/TableReader.h"

// Table CardLevelData: card level ratios by a parameter sum. A row's band runs from the previous row's
// ParamSum (0 for the first) up to its own ParamSum, exclusive.
struct Entity_CardLevelData {
  struct Param {
    int ParamSum = 0;
    float LV1Percent = 0.0f;
    float LV2Percent = 0.0f;
    float LV3Percent = 0.0f;

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
