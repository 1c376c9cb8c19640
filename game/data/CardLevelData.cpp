#include "game/data/CardLevelData.h"

CardLevelData::Param* CardLevelData::GetData(int param) {
  int lower = 0;
  for (auto& row : list) {
    if (lower <= param && param < row.ParamSum) return &row;
    lower = row.ParamSum;
  }
  return LastRow();
}
