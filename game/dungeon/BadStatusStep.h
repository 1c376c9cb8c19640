#pragma once
#include <string>

#include "engine/Color.h"

// One step of the player's bad statuses, taken on every walk in the dungeon and at the start of every
// player turn in battle: the counters move on, poison and bleeding hurt, and stone or a curse may kill.
class BadStatusStep {
 public:
  // The colour of the damage lines; the battle screen may set another.
  static engine::Color colorDamageBadStatus;

  // Answers msg unchanged when no status that acts each turn is on. With isTurn the counters advance and
  // the damage lines (in colorDamageBadStatus) replace msg; without it the step only checks for death.
  // A death by stone or curse adds its line; an item that wards off the curse's death is used up instead
  // (DungeonLinks::Items). The player state is changed but not saved.
  static std::string CheckBadStatusAndGetMessage(const std::string& msg, bool isTurn);
};
