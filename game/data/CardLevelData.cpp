#include "game/data/CardLevelData.h"

const CardLevelData::Param* CardLevelData::FindBand(std::span<const Param> rows, int param) {
  int lower = 0;
  for (const auto& row : rows) {
    if (lower <= param && param < row.ParamSum) return &row;
    lower = row.ParamSum;
  }
  return rows.empty() ? nullptr : &rows.back();
}

CardLevelData::Param* CardLevelData::GetData(int param) {
  // The band is found on the rows themselves; the answer points into `list`.
  return const_cast<Param*>(FindBand(list, param));
}
