#pragma once

#include "game/data/Entity_DungeonData.h"

class TownManager;

// The town until its places and scripts are built: the main street's picture, the play mode, a line of
// text and two choices on the town screen: into the first dungeon, or back to the title.
class TownPlaceholder {
 public:
  static void Show(TownManager& town);
  // The first dungeon of the table that has floors and is not a tournament or the battle tutorial.
  static const Entity_DungeonData::Param* FirstDungeon();
};
