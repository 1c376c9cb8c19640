/*
 * Binds the columns of the level table, including one growth column for each of the five growth
 * curves, to the record's fields.
 */
#include "game/data/Entity_LevelData.h"

using P = Entity_LevelData::Param;

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("Level", &P::Level),         Col("Exp", &P::Exp),
      Col("GrowType1", &P::GrowType1), Col("GrowType2", &P::GrowType2),
      Col("GrowType3", &P::GrowType3), Col("GrowType4", &P::GrowType4),
      Col("GrowType5", &P::GrowType5),
  };
  return columns;
}
