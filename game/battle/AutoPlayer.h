#pragma once
#include <array>
#include <vector>

#include "game/battle/BattleSession.h"

// A simple player for whole battles without a screen (the benchmark, tests and the balance tool): each
// turn it heals when hurt, guards when low, merges what it can, plays skill cards, then attacks the first
// living monster with what the gauge pays for, shuffles a hand it cannot use, and ends the turn; the
// monsters act as the rules say. Every action kind of the battle is taken on the way.
class AutoPlayer {
 public:
  enum class Outcome { Won, Lost, Escaped, RanAway, Stalled };
  enum Counter { Attack, Cast, Skill, Guard, Heal, Merge, Shuffle, Escape, TurnEnd, EnemyAction, CounterCount };

  struct Report {
    Outcome outcome = Outcome::Stalled;
    int turns = 0;
    std::array<int, CounterCount> actions{};
    int exp = 0;
    int gold = 0;
  };

  explicit AutoPlayer(BattleSession& session) : session_(&session) {}

  // Tries an escape on the first turn (to cover that action too).
  bool tryEscape = false;
  // Shuffles the row once on the first turn (to cover that action too).
  bool shuffleFirst = false;
  int maxTurns = 200;

  // Fights a normal battle against the monsters from the player's current state to its end.
  Report Fight(const Entity_DungeonEvent::Param* row, const std::vector<int>& monsterIds);

 private:
  bool PlayOneAction(Report& report);
  BattleSession* session_;
};
