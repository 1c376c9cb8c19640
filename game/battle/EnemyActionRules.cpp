/*
 * Rolls a monster's action from its rates and answers how that action is named, heard and evaded.
 * Choose walks the action values upward and takes the first roll that falls under its rate, with
 * Attack left for when none does. The enum's numeric order binds the parts together: the allowed
 * list, the rate column and the row table all follow it, so adding or moving an action means
 * changing each of them.
 */
#include "game/battle/EnemyActionRules.h"

#include <array>

#include "engine/Random.h"

namespace {

using Action = EnemyActionRules::Action;
using SE = SoundManager::SE;

struct Row {
  Action action;
  std::string_view name;
  SE done;
  SE evaded;
};

// Rows must stand in the enum's order, because RowOf indexes by the action's value and does not
// compare the action field.
constexpr std::array<Row, 11> kRows = {{
    {Action::CardLevelDown, "CardLevelDown", SE::Monster_Cry, SE::Monster_Cry},
    {Action::Curse, "Curse", SE::Monster_Curse, SE::Monster_Curse},
    {Action::BleedAttack, "BleedAttack", SE::Monster_Cut, SE::AttackMiss},
    {Action::Stone, "Stone", SE::Monster_Stone, SE::AttackMiss},
    {Action::Paralysis, "Paralysis", SE::Monster_palaly, SE::AttackMiss},
    {Action::Poison, "Poison", SE::Monster_Poison, SE::AttackMiss},
    {Action::Heal, "Heal", SE::HpRecoverry, SE::HpRecoverry},
    {Action::Spell, "Spell", SE::MonsterSpell, SE::AttackMiss},
    {Action::CriticalAttack, "CriticalAttack", SE::MonsterAttack, SE::AttackMiss},
    {Action::RunAway, "RunAway", SE::FootStep, SE::FootStep},
    {Action::Attack, "Attack", SE::MonsterAttack, SE::AttackMiss},
}};

const Row& RowOf(Action action) { return kRows[static_cast<std::size_t>(action)]; }

}  // namespace

Action EnemyActionRules::Choose(const Entity_MonsterData::Param& monster, const PlayerConditions& player,
                                engine::Random& random) {
  const std::array<bool, 10> allowed = {
      true,                   // card level down
      !player.isCurse,        // curse
      true,                   // bleeding attack
      !player.isStone,        // stone
      !player.isParalysis,    // paralysis
      !player.isPoison,       // poison
      !monster.IsHpFull(),    // heal
      true,                   // spell
      true,                   // critical attack
      true,                   // run away
  };
  for (std::size_t i = 0; i < allowed.size(); ++i) {
    if (!allowed[i]) continue;
    const auto action = static_cast<Action>(i);
    const int rate = monster.ActRate(RateIndex(action));
    // A rate counts only after the earlier ones failed: 20 followed by 50 gives the second action
    // 80% x 50% = 40%. A rate of 0 never succeeds, as the lowest roll is 0.
    if (random.Range(0, 100) < rate) return action;
  }
  return Action::Attack;
}

int EnemyActionRules::RateIndex(Action action) {
  // The columns run against the enum: Curse has the value 1, so its column is 10 - 1 = 9.
  return action == Action::Attack ? 0 : 10 - static_cast<int>(action);
}

std::string_view EnemyActionRules::Name(Action action) { return RowOf(action).name; }

SE EnemyActionRules::Sound(Action action, bool evaded) {
  const Row& row = RowOf(action);
  return evaded ? row.evaded : row.done;
}

bool EnemyActionRules::CanBeEvaded(Action action) {
  switch (action) {
    case Action::CardLevelDown:
    case Action::Curse:
    case Action::Heal:
    case Action::RunAway:
      return false;
    default:
      return true;
  }
}
