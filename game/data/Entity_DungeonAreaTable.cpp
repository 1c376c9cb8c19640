/*
 * Binds the columns of the floor generation table to the record's fields. The four level lists go
 * through ColIntListText but stay strings in the record, so code that needs the numbers has to
 * split them itself.
 */
#include "game/data/Entity_DungeonAreaTable.h"

using P = Entity_DungeonAreaTable::Param;

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("DungeonId", &P::DungeonId),
      Col("Floor", &P::Floor),
      Col("DataFileName", &P::DataFileName),
      Col("MaxArea", &P::MaxArea),
      Col("MaxDeadEnd", &P::MaxDeadEnd),
      Col("PlusMinus", &P::PlusMinus),
      ColIntListText("TreasureLvList", &P::TreasureLvList),
      ColIntListText("TreasureExLvList", &P::TreasureExLvList),
      ColIntListText("ItemeLvList", &P::ItemeLvList),
      Col("PercentRareEquip", &P::PercentRareEquip),
      ColIntListText("RareEquipLvList", &P::RareEquipLvList),
      Col("IsExistSpring", &P::IsExistSpring),
  };
  return columns;
}
