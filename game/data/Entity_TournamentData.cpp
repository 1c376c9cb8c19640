/*
 * Binds a tournament row's dungeon and its four equipment ids to their columns, in a list built
 * once; the id column is optional.
 */
#include "game/data/Entity_TournamentData.h"

using P = Entity_TournamentData::Param;

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("id", &P::id, ColumnNeed::Optional),
      Col("dungeonId", &P::dungeonId),
      Col("equipIdPlatinum", &P::equipIdPlatinum),
      Col("equipIdGold", &P::equipIdGold),
      Col("equipIdSilver", &P::equipIdSilver),
      Col("equipIdBronze", &P::equipIdBronze),
  };
  return columns;
}
