#pragma once
#include <vector>

#include "game/data/Entity_MonsterData.h"

namespace engine {
class Random;
}

// The numbers of the battle flow that need no screen: how many player turns a monster waits, who strikes
// first, which due monster acts next, the escape's catch chance and the victory totals.
class TurnRules {
 public:
  static constexpr int MinTurnMax = 1;
  static constexpr int MaxTurnMax = Entity_MonsterData::Param::MaxTurnCap;  // 7
  static constexpr int MonsterFirstStrikePercent = 10;

  // The turn length of a monster from the player's evasion and its agility: d = evasion - agility gives
  // 4 at d >= 40, 3 at d >= 20, 2 at d >= -20, else 1.
  static int TurnCountMax(float evasionPt, int monsterAgi);
  // A turn length from anywhere (the table, a save) brought into 1..7: 0 would make a monster act for ever.
  static int ClampTurnMax(int turn) { return turn < MinTurnMax ? MinTurnMax : turn > MaxTurnMax ? MaxTurnMax : turn; }
  // Sets a fresh monster's turn length by the agility rule, its count to 0.
  static void InitTurnCount(Entity_MonsterData::Param& monster, float evasionPt);

  // A surprise first strike is possible only when the fastest monster is faster than the player's evasion.
  static bool CanSurprise(int fastestAgi, float evasionPt) { return static_cast<float>(fastestAgi) > evasionPt; }
  // One roll of MonsterFirstStrikePercent when CanSurprise holds.
  static bool RollSurprise(int fastestAgi, float evasionPt, engine::Random& random);

  // The chance, in percent, that an escape is caught: the highest agility of the battle times 3 minus the
  // evasion (below 0 never, 100 and more always).
  static float EscapeCaughtPercent(int highestAgi, float evasionPt);

  // The win pays twice what the destroyed monsters collected.
  static int VictoryTotal(int collected);

  // The order in which due monsters act: list indices, highest agility first, list order among equals.
  // With isForce every living monster counts as due.
  static std::vector<int> DueOrder(const std::vector<const Entity_MonsterData::Param*>& monsters, bool isForce);
};
