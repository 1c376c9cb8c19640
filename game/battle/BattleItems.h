#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_ItemData.h"
#include "game/data/Entity_MonsterData.h"
#include "game/presentation/SoundManager.h"

class BattleSession;

// The items that act on the monsters, as rules on a running battle without a screen: the blinding item
// (every monster's next action delayed), the damage item (one random living monster or all of them),
// the escape item's kind of escape and the last boss's weakening. Each changes the battle state at once
// and answers what the screen shows; BattleEvent plays it.
class BattleItems {
 public:
  using Item = Entity_ItemData::Param;
  using SE = SoundManager::SE;
  static constexpr int DefaultBlindTurns = 3;

  explicit BattleItems(BattleSession& session) : session_(&session) {}

  // Some living monster has not been delayed yet.
  bool IsValidateBinding() const;
  // Delays every monster, living or not, by the item's turns (3 when it names none). The message names
  // the turns.
  struct Blinding {
    int turns = 0;
    std::string message;
  };
  Blinding Blind(const Item& item);

  struct Hit {
    int monster = -1;  // list index
    int slot = 0;      // screen slot
    int damage = 0;
    bool died = false;  // destroyed, with its experience and gold collected
    std::string message;
  };
  struct Damage {
    int targetSlot = -1;  // the slot the effect plays over; -1 for all monsters
    std::vector<Hit> hits;
    SE sound = SE::MonsterAttack;
  };
  // Hits the living monsters (one chosen uniformly for a random-target item): the item's power, x 1.3
  // against a monster of the item's element, less its defence, at least 1. No hit when none is alive.
  Damage UseDamage(const Item& item);
  static int DamageOf(const Item& item, const Entity_MonsterData::Param& monster);

  // The escape item gets away unless the battle is a boss's (then it is a normal attempt, which fails).
  static bool IsForceEscape(const BattleSession& session);

  // The first monster is the last boss as the table made it: a running battle in the last boss's room
  // whose first monster's agility is still its table value.
  bool IsCanUseItemLastBossWeakening(bool isInLastBossRoom) const;
  // Halves the first monster's attack, defence, magic and agility; false (nothing changes) when the
  // item cannot be used now.
  bool WeakenLastBoss(bool isInLastBossRoom);

 private:
  BattleSession* session_;
};
