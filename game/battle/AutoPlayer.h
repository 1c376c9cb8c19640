#pragma once
#include <array>
#include <vector>

#include "game/battle/BattleSession.h"

// A plain player for whole battles without a screen (the benchmark, tests and the balance tool). Each
// action it heals with its strongest magical card when hurt, or guards with a physical card as the last
// thing of the turn when hurt with no heal in hand and a monster about to act; plays special cards (free)
// and skill cards; merges a magical card that would hardly scratch the target into a skill card with a
// physical card of its level; otherwise plays the card that deals the most damage per gauge point on the
// weakest living monster; shuffles a row that holds nothing worth playing; and ends the turn when nothing
// is left to do. The monsters act as the rules say.
class AutoPlayer {
 public:
  enum class Outcome { Won, Lost, Escaped, RanAway, Stalled };
  enum Counter { Attack, Cast, Skill, Guard, Heal, Merge, Shuffle, Escape, TurnEnd, EnemyAction, CounterCount };
  using EnemyType = DungeonLinks::EnemyType;

  struct Report {
    Outcome outcome = Outcome::Stalled;
    int turns = 0;
    std::array<int, CounterCount> actions{};
    int exp = 0;
    int gold = 0;
    int bouts = 0;  // tournament bouts won
  };

  explicit AutoPlayer(BattleSession& session) : session_(&session) {}

  // Tries an escape on the first turn (to cover that action too).
  bool tryEscape = false;
  // Shuffles the row once on the first turn (to cover that action too).
  bool shuffleFirst = false;
  int maxTurns = 200;
  // Below this share of the maximum HP (percent) the player heals or guards.
  int lowHpPercent = 45;
  // A magical card is worth casting when it deals at least this share (percent) of what a level 1
  // physical card deals for the same points; below it the card is merged away.
  int castWorthPercent = 50;

  // Fights a normal battle against the monsters from the player's current state to its end.
  Report Fight(const Entity_DungeonEvent::Param* row, const std::vector<int>& monsterIds);
  // A battle of that kind: against the monsters given, or, with none, those the kind's rule brings (a
  // normal battle draws the floor's list, a boss battle brings the floor's boss). A tournament fights its
  // bouts in a row without healing until the last is won or the player falls.
  Report FightBattle(const Entity_DungeonEvent::Param* row, EnemyType type, const std::vector<int>& monsterIds);

 private:
  enum class Step { Acted, EndTurn };
  Step PlayOneAction(Report& report);
  int WeakestMonster() const;
  bool AnyMonsterDueNext() const;
  BattleSession* session_;
};
