/*
 * Binds the level band columns to their fields, in a list built once and then returned by
 * reference.
 */
#include "game/data/Entity_CardLevelData.h"

using P = Entity_CardLevelData::Param;

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("ParamSum", &P::ParamSum),
      Col("LV1Percent", &P::LV1Percent),
      Col("LV2Percent", &P::LV2Percent),
      Col("LV3Percent", &P::LV3Percent),
  };
  return columns;
}
