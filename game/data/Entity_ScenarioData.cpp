/*
 * Binds the columns of a script row to its fields, in a list built once; only Comment is optional.
 */
#include "game/data/Entity_ScenarioData.h"

using P = Entity_ScenarioData::Param;

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("Name", &P::Name),
      Col("Command", &P::Command),
      Col("Data", &P::Data),
      Col("Data2", &P::Data2),
      Col("Comment", &P::Comment, ColumnNeed::Optional),
  };
  return columns;
}
