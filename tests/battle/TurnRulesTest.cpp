/*
 * Checks the turn rules of battle as plain arithmetic: how long a monster's turn counter runs,
 * when it may surprise the player, the escape and victory figures, and which monsters act next.
 * Monster records are filled by hand with the fields a rule reads. The surprise roll takes its
 * numbers from a queue loaded by Rolls, so what is left in the queue shows how many draws were
 * made.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "game/battle/TurnRules.h"

namespace {

using TurnRulesTest = BattleRulesTest;

TEST_F(TurnRulesTest, AMonstersTurnLengthComesFromEvasionMinusAgility) {
  struct Case {
    float evasion;
    int agility, turns;
  };
  const Case cases[] = {
      {45, 5, 4}, {45, 30, 2}, {45, 70, 1},                  // d = 40, 15, -25
      {40, 0, 4}, {39.5f, 0, 3}, {20, 0, 3}, {19.9f, 0, 2},  // the bands' edges
      {0, 20, 2}, {0, 21, 1}, {80, 0, 4},
  };
  // With d = evasion - agility, 40 and up gives 4 turns, 20 up to 40 gives 3, -20 up to 20 gives
  // 2, and less gives 1. The lower edge belongs to its band: 0 - 20 gives 2, 0 - 21 gives 1.
  for (const Case& c : cases) {
    EXPECT_EQ(TurnRules::TurnCountMax(c.evasion, c.agility), c.turns) << c.evasion << " - " << c.agility;
    Entity_MonsterData::Param monster;
    monster.MonsterAgi = c.agility;
    // A leftover count, so that the reset to 0 shows.
    monster.TurnCount = 5;
    TurnRules::InitTurnCount(monster, c.evasion);
    EXPECT_EQ(monster.TurnCountMax, c.turns);
    EXPECT_EQ(monster.TurnCount, 0);
  }
  const std::pair<int, int> clamps[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {7, 7}, {8, 7}, {2147483647, 7}};
  for (const auto& [in, out] : clamps) EXPECT_EQ(TurnRules::ClampTurnMax(in), out) << in;
}

TEST_F(TurnRulesTest, ASurpriseNeedsAFasterMonsterAndATenPercentRoll) {
  EXPECT_FALSE(TurnRules::CanSurprise(30, 30.0f)) << "equal agility and evasion: no chance";
  EXPECT_TRUE(TurnRules::CanSurprise(31, 30.0f));
  EXPECT_FALSE(TurnRules::CanSurprise(30, 30.5f));
  // A draw below 10 is a surprise: 9 hits and 10 misses. The 0 would hit, and must still be queued
  // at the end.
  Rolls({9, 10, 0});
  EXPECT_TRUE(TurnRules::RollSurprise(40, 30.0f, *random));
  EXPECT_FALSE(TurnRules::RollSurprise(40, 30.0f, *random));
  EXPECT_FALSE(TurnRules::RollSurprise(30, 30.0f, *random)) << "no roll is taken without the chance";
  EXPECT_EQ(random->PendingInts(), 1u);
}

TEST_F(TurnRulesTest, EscapeChanceAndVictoryTotals) {
  // Three times the agility minus the evasion, 3 * 10 - 20 = 10, with no clamp to 0..100.
  EXPECT_FLOAT_EQ(TurnRules::EscapeCaughtPercent(10, 20.0f), 10.0f);
  EXPECT_FLOAT_EQ(TurnRules::EscapeCaughtPercent(5, 20.0f), -5.0f);
  EXPECT_FLOAT_EQ(TurnRules::EscapeCaughtPercent(40, 14.5f), 105.5f);
  EXPECT_EQ(TurnRules::VictoryTotal(15), 30);
  EXPECT_EQ(TurnRules::VictoryTotal(8), 16);
  EXPECT_EQ(TurnRules::VictoryTotal(2000000000), 2147483647) << "held at the int limit";
}

TEST_F(TurnRulesTest, DueMonstersActFastestFirstAndListOrderBreaksTies) {
  std::vector<Entity_MonsterData::Param> monsters(4);
  const int agility[] = {5, 9, 9, 12};
  for (std::size_t i = 0; i < monsters.size(); ++i) {
    monsters[i].MonsterHp = 10;
    monsters[i].MonsterAgi = agility[i];
    monsters[i].TurnCountMax = 2;
    monsters[i].TurnCount = 2;
  }
  monsters[3].MonsterHp = 0;  // dead
  std::vector<const Entity_MonsterData::Param*> list;
  for (const auto& m : monsters) list.push_back(&m);
  EXPECT_EQ(TurnRules::DueOrder(list, false), (std::vector<int>{1, 2, 0}));
  // One short of its maximum of 2, so monster 1 is not due.
  monsters[1].TurnCount = 1;
  EXPECT_EQ(TurnRules::DueOrder(list, false), (std::vector<int>{2, 0}));
  EXPECT_EQ(TurnRules::DueOrder(list, true), (std::vector<int>{1, 2, 0})) << "forced: every living monster";
}

}  // namespace
