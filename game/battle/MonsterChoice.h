#pragma once
#include <functional>
#include <vector>

#include "game/data/Entity_DungeonEvent.h"
#include "game/data/Entity_MonsterData.h"
#include "game/dungeon/DungeonLinks.h"

namespace engine {
class Random;
}

// Which monsters a battle brings, by its kind, from the floor's event row. Answers monster ids that have
// a record; a missing monster is left out (logged), so no battle starts with a hole in it.
class MonsterChoice {
 public:
  using EnemyType = DungeonLinks::EnemyType;
  using Lookup = std::function<const Entity_MonsterData::Param*(int id)>;
  static constexpr int MaxMonsters = 3;
  static constexpr int TutorialMonsterId = 999;
  static constexpr int MaxNormalDraws = 10;  // draws that name no monster are retried this often at most

  // What the tournament substitutions read (named values and characters).
  struct TournamentFacts {
    bool destroyedMon635 = false;  // "CF_DESTROY_MON635" is 1
    bool workingPc016 = false;     // "_isWorking_pc016" is not 0
    bool character41Unlocked = false;
  };

  // A normal battle: sizes drawn from the floor's list are summed up to the target (1..3); a monster that
  // would pass it is not added once one is in, so a single large monster may exceed it. At most three
  // monsters; a size below 1 counts as 1.
  static std::vector<int> DrawNormal(int target, const std::function<int()>& drawId, const Lookup& lookup);

  // The ids of a battle of that kind. row may be null (the tutorial has none); monsterId is the scenario
  // battle's monster; tournamentIndex the opponent number.
  static std::vector<int> MonsterIds(EnemyType type, const Entity_DungeonEvent::Param* row, int monsterId,
                                     int tournamentIndex, const TournamentFacts& facts, engine::Random& random,
                                     const Lookup& lookup);
  // The table's exact record, or null.
  static const Entity_MonsterData::Param* TableLookup(int id);
  static TournamentFacts CurrentTournamentFacts();
  // The tournament's replacements of monsters 635 and 625.
  static int TournamentSubstitute(int id, const TournamentFacts& facts);
};
