/*
 * Checks the battle arithmetic: card, skill and monster damage, avoiding, guard, healing and a few
 * small tables. The functions work from their arguments alone, with random rolls passed in as
 * numbers, so no fixture is needed. What matters most is where a fraction is cut off and where a
 * limit applies, since moving either step changes results by a point or more.
 */
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "game/battle/DamageRules.h"

namespace {

using T = Entity_SkillData::Param::DamageType;

// Expected values are worked out by hand from the formulas, in 32-bit float steps.
TEST(DamageRulesTest, CardDamageOfPhysicalAndMagicalCards) {
  struct Case {
    const char* what;
    float power, atk;
    // def is the value already reduced by any defence-down; for a magical card it holds the
    // monster's magic instead. boost is used by the physical formula only.
    int boost, def;
    float attr, rate;
    bool magical;
    int damage;
  };
  // The attribute multiplies before the defence is taken off, the heat rate after it. The minimum
  // comes last: (5 - 50) x 3 is negative and gives 1, where a minimum applied before the rate
  // would give 3.
  const Case cases[] = {
      // 1.2 x 50 - 15 (defence 20 after a 25 % defence-down) = 45
      {"physical, defence-down", 1.2f, 50, 0, 15, 1, 1, false, 45},
      {"never below 1", 1.2f, 50, 0, 100, 1, 1, false, 1},
      {"attack truncated first: 50.9 -> 50", 1.0f, 50.9f, 0, 0, 1, 1, false, 50},
      {"a skill's boost adds to the truncated attack", 1.0f, 10.5f, 5, 3, 1, 1, false, 12},
      // 1.3 + 0.3 is just below 1.6 in 32 bits: 10 x it = 15.99.. -> 15
      {"attribute 1.3 + 0.3", 1.0f, 10, 0, 0, 1.3f + 0.3f, 1, false, 15},
      {"attribute 1.3", 1.9f, 20, 0, 5, 1.3f, 1, false, 44},  // 1.9 x 20 = 38 x 1.3 = 49.4 - 5 = 44.4
      {"heat rate 2", 1.4f, 30, 0, 10, 1, 2, false, 64},        // (42 - 10) x 2
      {"heat rate and the minimum", 1.0f, 5, 0, 50, 1, 3, false, 1},
      {"magic: magical attack truncated, magic as defence", 1.4f, 20.9f, 0, 6, 1, 1, true, 22},  // 28 - 6
  };
  for (const Case& c : cases) {
    const int got = c.magical ? DamageRules::MagicDamage(c.power, c.atk, c.def, c.attr, c.rate)
                              : DamageRules::DirectDamage(c.power, c.atk, c.boost, c.def, c.attr, c.rate);
    EXPECT_EQ(got, c.damage) << c.what;
  }
  // CalcDamage takes no boost and must match the first row of the table.
  EXPECT_EQ(DamageRules::CalcDamage(1.2f, 50, 15, 1, 1), 45);
}

TEST(DamageRulesTest, MonstersAvoidCardsNineTimesInAThousandOnceTheyCanAtAll) {
  EXPECT_FLOAT_EQ(DamageRules::AvoidPercent(3, 1.0f), 0.0f);  // 60 - 60
  // Each step of the first argument adds 20: 80 - 60 = 20.
  EXPECT_FLOAT_EQ(DamageRules::AvoidPercent(4, 1.0f), 20.0f);
  EXPECT_FLOAT_EQ(DamageRules::AvoidPercent(90, 1.0f), 800.0f) << "capped at 800";
  EXPECT_FLOAT_EQ(DamageRules::AvoidPercent(1, 3.2f), 0.0f) << "never below 0";
  for (int roll : {0, 500, 999}) EXPECT_FALSE(DamageRules::IsAvoid(0.0f, roll)) << "0: always a hit";
  // The threshold is the same for 20 and 800: once avoiding is possible at all, its size no longer
  // matters to the roll. Only rolls above 990 avoid, which leaves 991 to 999, nine in a thousand.
  EXPECT_EQ(DamageRules::HitThreshold(20.0f), 990);
  EXPECT_EQ(DamageRules::HitThreshold(800.0f), 990);
  EXPECT_FALSE(DamageRules::IsAvoid(20.0f, 990));
  EXPECT_TRUE(DamageRules::IsAvoid(20.0f, 991));
  EXPECT_TRUE(DamageRules::IsAvoid(800.0f, 999));
  EXPECT_FALSE(DamageRules::IsAvoid(800.0f, 0));
  // (1000 - a) / 10 x 0.99, to nearest
  EXPECT_EQ(DamageRules::ShownHitRate(0.0f), 99);
  EXPECT_EQ(DamageRules::ShownHitRate(20.0f), 97);   // 97.02
  EXPECT_EQ(DamageRules::ShownHitRate(800.0f), 20);  // 19.8
  // 1500 is beyond AvoidPercent's cap of 800; the formula would turn negative here, so the result
  // stops at 0.
  EXPECT_EQ(DamageRules::ShownHitRate(1500.0f), 0);
}

TEST(DamageRulesTest, GuardAndHeal) {
  EXPECT_FLOAT_EQ(DamageRules::GuardUpPoint(0.3f, 0), 30.0f);
  // 30 from the card on top of 80 would be 110.
  EXPECT_FLOAT_EQ(DamageRules::GuardUpPoint(0.3f, 80), 100.0f) << "capped";
  EXPECT_FLOAT_EQ(DamageRules::GuardUpPoint(0.5f, 12), 62.0f);
  // The sum is not truncated: 0.5 x (20.5 + 10.25) = 15.375
  EXPECT_EQ(DamageRules::HealPoint(0.5f, 20.5f, 10.25f), 15);
  EXPECT_EQ(DamageRules::HealPoint(0.3f, 9.9f, 0.0f), 2);  // 2.97
  // Healing has no minimum of 1, unlike damage.
  EXPECT_EQ(DamageRules::HealPoint(0.8f, 0.0f, 0.0f), 0);
}

TEST(DamageRulesTest, SkillHitsByDamageType) {
  // The same inputs are changed step by step, so each expectation depends on the assignments above
  // it.
  DamageRules::SkillInputs in;
  in.cardPower = 1.0f;
  in.physicalAtk = 10.0f;  // direct damage 10 with no boost and no defence
  in.playerStr = 0;
  in.playerDex = 5;
  EXPECT_EQ(DamageRules::SkillDamage(T::StrPlus, 1.0f, in), 6);        // 2 x 10 / 3
  EXPECT_EQ(DamageRules::SkillDamage(T::NormalDouble, 1.0f, in), 20);  // 2 x 10
  EXPECT_EQ(DamageRules::SkillDamage(T::DexPlus, 1.0f, in), 10);       // boost 5: 2 x 15 / 3
  // playerDex is still 5, but NormalDouble takes its boost from playerStr.
  in.playerStr = 7;
  in.cardPower = 1.5f;
  in.defCalced = 4;
  // boost (int)(1.5 x 7) = 10; direct = (int)(1.5 x 20 - 4) = 26; x 2
  EXPECT_EQ(DamageRules::SkillDamage(T::NormalDouble, 1.0f, in), 52);
  // MagUp deals no damage, and the minimum of 1 does not apply to it.
  EXPECT_EQ(DamageRules::SkillDamage(T::MagUp, 1.0f, in), 0);

  DamageRules::SkillInputs magic;
  magic.cardPower = 1.0f;
  // MagicDamage would cut the attack to 50 and reach 90; the skill formula keeps the fraction
  // until the defence is off.
  magic.magicalAtk = 50.9f;  // not truncated here: 2 x 50.9 = 101.8 - 10 = 91.8 -> 91
  magic.monsterMag = 10;
  EXPECT_EQ(DamageRules::SkillDamage(T::Thunder, 2.0f, magic), 91);
  magic.rate = 1.5f;  // rate x (int)x
  // The cut comes before the rate: 1.5 x 91.8 would be 137.7 and give 137.
  EXPECT_EQ(DamageRules::SkillDamage(T::Ice, 2.0f, magic), 136);  // 1.5 x 91 = 136.5
  magic.rate = 1.0f;
  magic.attrPower = 1.3f;  // 1.3 x 2 = 2.6 x 50.9 = 132.34 - 10 = 122.34
  EXPECT_EQ(DamageRules::SkillDamage(T::Fire, 2.0f, magic), 122);
  magic.monsterMag = 500;
  EXPECT_EQ(DamageRules::SkillDamage(T::Fire, 2.0f, magic), 1);
}

TEST(DamageRulesTest, MonsterDamageToThePlayer) {
  struct Case {
    int atk, def;
    bool doubled;
    float guard;
    int damage;
  };
  // doubled raises the attack by half, cut to a whole number before the defence: 45 - 10 = 35.
  // Guard then takes its share of what is left, and a full guard still lets 1 through.
  const Case cases[] = {
      {30, 10, false, 0.5f, 10}, {30, 10, false, 0.0f, 20}, {5, 10, false, 0.0f, 1},
      {30, 10, false, 1.0f, 1},  {30, 10, true, 0.0f, 35},  {31, 10, true, 0.0f, 36},  // (int)46.5 = 46
      {30, 10, false, 0.3f, 14},                                                         // 20 - 6
      {30, 41 / 4, false, 0.0f, 20},                                                     // a critical: def (int)10.25
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DamageRules::EnemyDamage(c.atk, c.def, c.doubled, c.guard), c.damage)
        << c.atk << " vs " << c.def << " guard " << c.guard;
  }
}

TEST(DamageRulesTest, ExtraEffectChanceAndMagicBoost) {
  EXPECT_EQ(DamageRules::PercentCPxC(1.2f), 10);  // 10.8
  EXPECT_EQ(DamageRules::PercentCPxC(1.0f), 9);
  // Indexed by level; 0 and 6 lie outside the levels 1 to 5 and give no boost.
  const int boosts[] = {0, 2, 5, 15, 40, 100, 0};
  for (int level = 0; level <= 6; ++level) EXPECT_EQ(DamageRules::MagPlus(level), boosts[level]) << level;
}

}  // namespace
