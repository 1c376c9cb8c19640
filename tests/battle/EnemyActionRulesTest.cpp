/*
 * Checks how a monster picks its action for a turn, and the sound and evasion rules of the
 * actions. Choose walks ten rates in a fixed order, passes over those whose condition fails, and
 * falls back to a normal attack. The main test scripts the random numbers and counts how many were
 * used, so it pins down the order and the skipping as well as the action chosen.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "game/battle/EnemyActionRules.h"

namespace {

using Action = EnemyActionRules::Action;
using EnemyActionRulesTest = BattleRulesTest;

// The rates are listed in the order they are tried, ActRate10 first. Entries left out are 0, so
// {100} sets ActRate10 alone. hpFull matters to the heal, which needs a monster below its maximum
// HP.
Entity_MonsterData::Param Monster(std::array<int, 10> rates10to01, bool hpFull = true) {
  Entity_MonsterData::Param m;
  m.ActRate10 = rates10to01[0];
  m.ActRate09 = rates10to01[1];
  m.ActRate08 = rates10to01[2];
  m.ActRate07 = rates10to01[3];
  m.ActRate06 = rates10to01[4];
  m.ActRate05 = rates10to01[5];
  m.ActRate04 = rates10to01[6];
  m.ActRate03 = rates10to01[7];
  m.ActRate02 = rates10to01[8];
  m.ActRate01 = rates10to01[9];
  m.HpMax = 50;
  m.MonsterHp = hpFull ? 50 : 40;
  return m;
}

// The rates are tried from ActRate10 down to ActRate01, a roll each; a rate whose condition fails is
// skipped without a roll.
TEST_F(EnemyActionRulesTest, TheFirstSucceedingRateDecides) {
  using C = EnemyActionRules::PlayerConditions;
  struct Case {
    const char* what;
    std::array<int, 10> rates;
    bool hpFull;
    // The flags stand in the order cursed, stoned, paralysed, poisoned.
    C player;
    std::vector<int> rolls;
    Action action;
    std::size_t rollsTaken;
  };
  // A rate succeeds when the roll is below it: 100 wins even on 99, and 0 loses even on 0. For the
  // poisoned player at full monster HP, both poison and heal are passed over, so 8 of the 10 rates
  // take a roll and the attack is left.
  const Case cases[] = {
      {"all zero: a normal attack", {}, false, {}, {}, Action::Attack, 10},
      {"all zero at full HP: the heal takes no roll", {}, true, {}, {}, Action::Attack, 9},
      {"level down on every action", {100}, true, {}, {99}, Action::CardLevelDown, 1},
      {"curse", {0, 100}, true, {}, {0, 0}, Action::Curse, 2},
      {"no curse on a cursed player", {0, 100, 100}, true, {true}, {0, 0}, Action::BleedAttack, 2},
      {"no stone on a stoned player", {0, 0, 0, 100, 100}, true, {false, true}, {0, 0, 0, 0}, Action::Paralysis, 4},
      {"no paralysis on a paralysed player", {0, 0, 0, 0, 100, 100}, true, {false, false, true}, {0, 0, 0, 0, 0},
       Action::Poison, 5},
      {"no poison on a poisoned player", {0, 0, 0, 0, 0, 100}, true, {false, false, false, true}, {},
       Action::Attack, 8},
      {"no heal at full HP", {0, 0, 0, 0, 0, 0, 100, 100}, true, {}, {0, 0, 0, 0, 0, 0, 0}, Action::Spell, 7},
      {"heal when hurt", {0, 0, 0, 0, 0, 0, 100}, false, {}, {0, 0, 0, 0, 0, 0, 0}, Action::Heal, 7},
      {"critical", {0, 0, 0, 0, 0, 0, 0, 0, 30}, false, {}, {99, 99, 99, 99, 99, 99, 99, 99, 29}, Action::CriticalAttack,
       9},
      {"run away", {0, 0, 0, 0, 0, 0, 0, 0, 0, 5}, false, {}, {50, 50, 50, 50, 50, 50, 50, 50, 50, 4}, Action::RunAway,
       10},
      {"a roll at the rate fails", {50, 50}, true, {}, {50, 49}, Action::Curse, 2},
  };
  for (const Case& c : cases) {
    // A new script for each case keeps unused rolls from leaking into the next one.
    auto scripted = std::make_unique<engine::ScriptedRandom>();
    for (int r : c.rolls) scripted->PushInt(r);
    // Rolls beyond the script answer 99 so they fail.
    for (int i = 0; i < 20; ++i) scripted->PushInt(99);
    // Taken after all pushes, so the difference below is exactly what Choose used. The 20 spare
    // rolls cover the ten rates at most tried.
    const std::size_t before = scripted->PendingInts();
    const Entity_MonsterData::Param monster = Monster(c.rates, c.hpFull);
    EXPECT_EQ(EnemyActionRules::Choose(monster, c.player, *scripted), c.action) << c.what;
    // The action alone would not show a roll wasted on a skipped rate, which would shift every
    // later roll by one.
    EXPECT_EQ(before - scripted->PendingInts(), c.rollsTaken) << c.what;
  }
}

TEST_F(EnemyActionRulesTest, SoundsAndWhatCanBeEvaded) {
  // For a normal attack the second argument picks the sound of a miss.
  EXPECT_EQ(EnemyActionRules::Sound(Action::Attack, true), SoundManager::SE::AttackMiss);
  EXPECT_EQ(EnemyActionRules::Sound(Action::Attack, false), SoundManager::SE::MonsterAttack);
  EXPECT_EQ(EnemyActionRules::Sound(Action::Stone, false), SoundManager::SE::Monster_Stone);
  EXPECT_EQ(EnemyActionRules::Sound(Action::Curse, false), SoundManager::SE::Monster_Curse);
  EXPECT_EQ(EnemyActionRules::Sound(Action::RunAway, false), SoundManager::SE::FootStep);
  // A curse and a card level-down cannot be evaded, while poison can.
  EXPECT_FALSE(EnemyActionRules::CanBeEvaded(Action::Curse));
  EXPECT_FALSE(EnemyActionRules::CanBeEvaded(Action::CardLevelDown));
  EXPECT_TRUE(EnemyActionRules::CanBeEvaded(Action::Poison));
  // The index is the number in the ActRate name, so 10 is tried first and 1 last.
  EXPECT_EQ(EnemyActionRules::RateIndex(Action::CardLevelDown), 10);
  EXPECT_EQ(EnemyActionRules::RateIndex(Action::RunAway), 1);
}

}  // namespace
