#pragma once
#include <optional>
#include <string>

#include "Str.h"
#include "game/battle/EnemyActionRules.h"
#include "game/presentation/SoundManager.h"

class BattleSession;

// The monsters' phase: one due monster at a time (highest agility first) picks its action and does it to
// the player, against the player's evasion, guard and resistances. The rules act at once and answer what
// happened, in the order the screen shows it.
class EnemyPhase {
 public:
  using Action = EnemyActionRules::Action;
  using SE = SoundManager::SE;

  struct Result {
    int monster = -1;  // list index when it acted (a monster that ran away is no longer in the list)
    int slot = 0;      // its screen slot
    Action action = Action::Attack;
    std::string title;   // "X attacks!"
    SE sound = SE::Max;  // done or evaded
    std::string message; // the result line (empty for running away)
    bool evaded = false;
    bool resisted = false;
    bool playerFlash = false;  // the player's damage flash runs
    int damage = 0;            // HP the player lost
    int healed = 0;            // HP the monster regained
    bool cardsLowered = false;
    bool ranAway = false;
    bool playerDead = false;
    std::string deadMessage;
  };

  explicit EnemyPhase(BattleSession& session) : session_(&session) {}

  // The next due monster acts; none when no monster is due.
  std::optional<Result> Act();
  // After the phase: whether every monster has left the battle (it then ends without a win).
  bool AllRanAway() const;

  // ---- the player's side of an attack, on the current numbers ------------------------------------------
  // A monster's damage against a defence, cut by the player's guard.
  int GetCalcDamage(int atk, int def, bool isDoubleDamage) const;
  // True when the evasion beats a roll in [0, 100).
  bool IsAvoidMonsterAttack() const;
  // Outside the tutorial, the evasion roll; an evaded attack is marked on the result and the battle.
  bool TryEvade(Result& result);
  std::string EnemyAttackToPlayer(Result& result, int atk, int def, bool isDoubleDamage);
  std::string EnemySpecialAttackToPlayer(Result& result, Str format);
  std::string GetResistMessage() const;

 private:
  void Apply(Result& result);
  BattleSession* session_;
};
