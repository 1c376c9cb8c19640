#pragma once
#include <string_view>

#include "game/data/Entity_MonsterData.h"
#include "game/presentation/SoundManager.h"

namespace engine {
class Random;
}

// How a due monster picks its action from the ten action rates of its record. The rates are tried from
// ActRate10 down to ActRate01, each with its own roll; the first that succeeds decides, and when all fail
// the monster attacks normally. A rate whose condition does not hold (a curse on a cursed player, a heal
// at full HP...) is skipped without a roll.
class EnemyActionRules {
 public:
  enum class Action {
    CardLevelDown,  // ActRate10
    Curse,          // ActRate09, the player not cursed
    BleedAttack,    // ActRate08
    Stone,          // ActRate07, the player not stoned
    Paralysis,      // ActRate06, the player not paralysed
    Poison,         // ActRate05, the player not poisoned
    Heal,           // ActRate04, the monster's HP not full
    Spell,          // ActRate03
    CriticalAttack, // ActRate02
    RunAway,        // ActRate01
    Attack,         // every roll failed
  };

  struct PlayerConditions {
    bool isCurse = false;
    bool isStone = false;
    bool isParalysis = false;
    bool isPoison = false;
  };

  static Action Choose(const Entity_MonsterData::Param& monster, const PlayerConditions& player,
                       engine::Random& random);

  // The rate column that leads to an action (10 for CardLevelDown ... 1 for RunAway), 0 for Attack.
  static int RateIndex(Action action);
  static std::string_view Name(Action action);
  // The sound of the action when it is done, and when the player evades it (the same for actions that
  // cannot be evaded).
  static SoundManager::SE Sound(Action action, bool evaded);
  // Whether the action can be evaded at all (the curse, the card level down, the heal and running away
  // cannot).
  static bool CanBeEvaded(Action action);
};
