/*
 * Checks how a character's numbers are derived: attack, defence, magic, magic defence, evasion and
 * the six card ratios. The earlier tests fill an Inputs by hand and pass it to CalcStatus, which
 * leaves its results in the PlayerStatus singleton; the later ones let CalcStatus collect its
 * inputs from PlayerData, the loaded equipment and the battle hook. The remaining tests cover
 * spending growth points, labels and text forms, and the link that turns a change of the player
 * into a refresh. Results stay in the singleton until the next calculation, so the expectations
 * must follow the call they belong to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EquipFixture.h"
#include "LogCapture.h"
#include "game/battle/BattleSetup.h"
#include "game/battle/PlayerStatus.h"

namespace {

using Inputs = PlayerStatus::Inputs;
using Record = Entity_EquipData::Param;
using Skill = Entity_CharacterSkill::Param;

// The card bands of the fixture: below 10: 90/10/0; 10 to 19: 80/15/5; 20 to 29 (and beyond, the last row): 70/20/10.
const std::vector<Entity_CardLevelData::Param> kBands = {{10, 90, 10, 0}, {20, 80, 15, 5}, {30, 70, 20, 10}};

// Filled by position in the tests. All members are floats, so a changed order would still compile
// and compare the wrong values.
struct Expected {
  float physicalAtk, physicalDef, magicalAtk, magicalDef, evasionPt;
  float physical1, physical2, physical3, magical1, magical2, magical3;
};

// The tolerance is needed because the expected ratios are written with about eight digits and the
// results are floats. The UpPercentAll factors are not compared here; tests that care check them
// themselves.
void ExpectDerived(const PlayerStatus& s, const Expected& e) {
  EXPECT_NEAR(s.physicalAtk, e.physicalAtk, 1e-4);
  EXPECT_NEAR(s.physicalDef, e.physicalDef, 1e-4);
  EXPECT_NEAR(s.magicalAtk, e.magicalAtk, 1e-4);
  EXPECT_NEAR(s.magicalDef, e.magicalDef, 1e-4);
  EXPECT_NEAR(s.evasionPt, e.evasionPt, 1e-4);
  EXPECT_NEAR(s.physicalCardRatioLv1, e.physical1, 1e-4);
  EXPECT_NEAR(s.physicalCardRatioLv2, e.physical2, 1e-4);
  EXPECT_NEAR(s.physicalCardRatioLv3, e.physical3, 1e-4);
  EXPECT_NEAR(s.magicalCardRatioLv1, e.magical1, 1e-4);
  EXPECT_NEAR(s.magicalCardRatioLv2, e.magical2, 1e-4);
  EXPECT_NEAR(s.magicalCardRatioLv3, e.magical3, 1e-4);
}

// The card bands are set here because without them the ratios come out as 0 whatever the
// parameters are.
Inputs Base() {
  Inputs in;
  in.cardLevels = kBands;
  return in;
}

Record Weapon(Record::Type type) {
  Record r;
  r.EquipType = static_cast<int>(type);
  return r;
}

// Which arguments count depends on the type. Type 0 holds while HP is at or below hpPercent of the
// maximum and raises by upPercent; type 1 holds while the weapon fits and raises by upValue. The
// targets used below are 0 for attack, 1 for defence, 2 for magic and 4 for evasion.
Skill MakeSkill(int type, int target, int hpPercent, int upPercent, int weapon, int upValue) {
  Skill s;
  s.SkillTypeId = type;
  s.UpTargetId = target;
  s.HPPercent = hpPercent;
  s.UpPercent = upPercent;
  s.WeaponTargetId = weapon;
  s.UpValue = upValue;
  return s;
}

class PlayerStatusTest : public EquipFixture {};

TEST_F(PlayerStatusTest, APlainCharacterOutOfBattle) {
  Inputs in = Base();
  in.vit = 10, in.str = 12, in.intel = 7, in.agi = 30, in.dex = 8, in.men = 5;
  in.playerHp = in.maxHp = 100;
  in.equipAtk = 15, in.equipMag = 3, in.equipDef = 20, in.equipMdef = 6;
  // Accessory values given here reach only the card sums. The four values take the equip totals
  // alone, so magic is 3 + 7 and not 3 + 7 + 1.
  in.accessoryMag = 1, in.accessoryDef = 2, in.accessoryMdef = 3;
  in.totalWeight = 14.5f;
  PlayerStatus& s = PlayerStatus::GetInstance();
  s.CalcStatus(in);
  // Attack 15 + 12, defence 20 + 8 (DEX), magic 3 + 7, magic defence 6 + 5; evasion (30 - 14.5) points.
  // Card sums: physical 12 + 0 + 8 + 2 = 22, magical 7 + 1 + 5 + 3 = 16: share 22 / 38 = 57.894737 %,
  // physical band 20-29 (70/20/10), magical band 10-19 (80/15/5) on 42.105263 %.
  ExpectDerived(s, {27, 28, 10, 11, 15.5f, 40.526316f, 11.578947f, 5.7894737f, 33.684211f, 6.3157895f, 2.1052632f});
  // The factors multiply, so 1 is the neutral value with no boost and no overweight.
  EXPECT_FLOAT_EQ(s.physicalAtkUpPercentAll, 1);
  EXPECT_FLOAT_EQ(s.magicalDefUpPercentAll, 1);
}

TEST_F(PlayerStatusTest, BoostsCountInBattleOnlyAndOverweightCutsTheFourValues) {
  Inputs in = Base();
  in.vit = 10, in.str = 10, in.intel = 10, in.agi = 20, in.dex = 10, in.men = 10;
  in.playerHp = in.maxHp = 100;
  in.equipAtk = 20, in.equipDef = 10, in.equipMag = 5, in.equipMdef = 5;
  in.totalWeight = 25;
  // The flag alone brings the 0.7. The weight of 25 stays the same to the end of the test, yet the
  // last run, with the flag cleared, gives the full values.
  in.isTired = true;
  // Attack, defence and evasion boosts are fractions, but the magic boost is a number of INT
  // points cut to a whole: 7.8 adds 7. The defence boost serves both defences.
  in.skillUpPercentAtk = 0.5f, in.skillUpPercentDef = 0.2f, in.skillUpPercentMagic = 7.8f, in.skillUpPercentAvoid = 0.1f;
  PlayerStatus& s = PlayerStatus::GetInstance();

  in.isInBattle = true;
  s.CalcStatus(in);
  // Attack 1.5 x 0.7 x 30; defence 1.2 x 0.7 x 20; magic 0.7 x (5 + 10 + 7 of the boost); magic defence
  // 1.2 x 0.7 x 15; evasion 10 points of the boost (the weight outweighs AGI). Cards: 20 against 17 + 10 = 27.
  ExpectDerived(s, {31.5f, 16.8f, 15.4f, 12.6f, 10, 29.787234f, 8.5106383f, 4.2553191f, 40.212766f, 11.489362f,
                    5.7446809f});
  // Boost and overweight are multiplied into one factor: 1.5 x 0.7 = 1.05 and 1.2 x 0.7 = 0.84.
  // Magic keeps the plain 0.7, since its boost was already added to INT.
  EXPECT_NEAR(s.physicalAtkUpPercentAll, 1.05f, 1e-6);
  EXPECT_NEAR(s.physicalDefUpPercentAll, 0.84f, 1e-6);
  EXPECT_NEAR(s.magicalAtkUpPercentAll, 0.7f, 1e-6);
  EXPECT_EQ(PlayerStatus::PlayerInt(in), 17);

  // The same boosts stay in the inputs, so this run also shows that nothing of the battle result
  // is carried over in the singleton.
  in.isInBattle = false;
  s.CalcStatus(in);
  // Only the overweight 0.7 is left; the cards share 20 and 20 evenly in the last band.
  ExpectDerived(s, {21, 14, 10.5f, 10.5f, 0, 35, 10, 5, 35, 10, 5});
  in.isTired = false;
  s.CalcStatus(in);
  ExpectDerived(s, {30, 20, 15, 15, 0, 35, 10, 5, 35, 10, 5});
}

TEST_F(PlayerStatusTest, TheCharacterSkillRaisesOneValueWhileItHolds) {
  // With a maximum of 103 the threshold is cut to 30, not rounded to 31, so HP 31 is already too
  // much. At HP 30 the attack is 20 x 1.2 = 24.
  const Skill lowHpAttack = MakeSkill(0, 0, 30, 20, 0, 0);
  const Skill wandMagic = MakeSkill(1, 2, 0, 0, 8, 25);
  // The 6 is a percentage here as well: 20 x 1.06 = 21.2.
  const Skill bowAttack = MakeSkill(1, 0, 0, 0, 7, 6);
  // Evasion is raised by adding points, not by multiplying: 15 + 10 = 25, where a factor of 1.1
  // would give 16.5.
  const Skill lowHpEvasion = MakeSkill(0, 4, 50, 10, 0, 0);
  const Skill guard = MakeSkill(0, 1, 100, 50, 0, 0);
  const Record rod = Weapon(Record::Type::FireRod1), wand = Weapon(Record::Type::Wand),
               sword = Weapon(Record::Type::Sword), bow = Weapon(Record::Type::Bow);
  struct Case {
    const char* name;
    const Skill* skill;
    const Record* weapon;
    int hp, maxHp;
    float physicalAtk, physicalDef, magicalAtk, evasionPt;
  };
  // Without the skill: attack, defence and magic 10 + 10 each; evasion 20 - 5 = 15 points.
  const Case cases[] = {
      {"HP 30 of 103 is at the threshold trunc(30.9) = 30", &lowHpAttack, nullptr, 30, 103, 24, 20, 20, 15},
      {"one HP above it", &lowHpAttack, nullptr, 31, 103, 20, 20, 20, 15},
      {"the wand skill serves a fire rod", &wandMagic, &rod, 100, 100, 20, 20, 25, 15},
      {"and a plain wand", &wandMagic, &wand, 100, 100, 20, 20, 25, 15},
      {"but not a sword", &wandMagic, &sword, 100, 100, 20, 20, 20, 15},
      {"nor no weapon", &wandMagic, nullptr, 100, 100, 20, 20, 20, 15},
      {"a bow skill with a bow", &bowAttack, &bow, 100, 100, 21.2f, 20, 20, 15},
      {"a bow skill with a sword", &bowAttack, &sword, 100, 100, 20, 20, 20, 15},
      {"an evasion skill adds its percent points", &lowHpEvasion, nullptr, 50, 100, 20, 20, 20, 25},
      {"an evasion skill above its threshold", &lowHpEvasion, nullptr, 51, 100, 20, 20, 20, 15},
      {"a defence skill at full HP", &guard, nullptr, 100, 100, 20, 30, 20, 15},
  };
  PlayerStatus& s = PlayerStatus::GetInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inputs in = Base();
    in.str = in.dex = in.intel = in.men = 10;
    in.agi = 20;
    in.equipAtk = in.equipDef = in.equipMag = in.equipMdef = 10;
    in.totalWeight = 5;
    in.playerHp = c.hp, in.maxHp = c.maxHp;
    in.skill = c.skill;
    in.weapon = c.weapon;
    s.CalcStatus(in);
    EXPECT_NEAR(s.physicalAtk, c.physicalAtk, 1e-4);
    EXPECT_NEAR(s.physicalDef, c.physicalDef, 1e-4);
    EXPECT_NEAR(s.magicalAtk, c.magicalAtk, 1e-4);
    // No skill of the table targets magic defence, so it must stay at 10 + 10 in every case.
    EXPECT_NEAR(s.magicalDef, 20, 1e-4);
    EXPECT_NEAR(s.evasionPt, c.evasionPt, 1e-4);
  }
}

TEST_F(PlayerStatusTest, ClampsOfTheFourValuesAndTheEvasion) {
  PlayerStatus& s = PlayerStatus::GetInstance();
  Inputs in = Base();
  in.str = 99, in.equipAtk = 2000, in.equipDef = -50, in.agi = 99;
  // Needed for the evasion boost to count at all. Attack would be 2000 + 99 and is held at 999,
  // and defence would be -50 and is held at 0.
  in.isInBattle = true;
  in.skillUpPercentAvoid = 0.9f;
  s.CalcStatus(in);
  EXPECT_FLOAT_EQ(s.physicalAtk, 999);
  EXPECT_FLOAT_EQ(s.physicalDef, 0);
  EXPECT_FLOAT_EQ(s.evasionPt, 80) << "(0.9 + 0.99) x 100 stops at 80";
  s.maxEvasionRate = 50;  // a scene may set its own ceiling
  s.CalcStatus(in);
  EXPECT_FLOAT_EQ(s.evasionPt, 50);
  // AGI minus weight is 99 - 500 and counts as 0 rather than as a large minus. The negative boost
  // then brings the sum below 0, which is the second thing to be held.
  in.totalWeight = 500, in.skillUpPercentAvoid = -0.5f;
  s.CalcStatus(in);
  EXPECT_FLOAT_EQ(s.evasionPt, 0);
  // The second argument is added to AGI and the third is the weight: 99 + 450 - 500 = 49 points.
  EXPECT_FLOAT_EQ(s.GetEvasionPt(in, 450, 500), 0) << "(-0.5 + 0.49) x 100 is below 0";
  in.skillUpPercentAvoid = 0;
  EXPECT_FLOAT_EQ(s.GetEvasionPt(in, 411, 500), 10) << "the preview's extra agility: 99 + 411 - 500";
}

TEST_F(PlayerStatusTest, CardOddsSplitTheShareByEachSidesBand) {
  PlayerStatus& s = PlayerStatus::GetInstance();
  Inputs in = Base();
  in.str = 30, in.intel = 10;
  in.equipAtk = 100, in.equipMag = 100;  // weapons and armour leave the odds alone
  s.CalcStatus(in);
  // 30 against 10: 75 % physical in the last band (30 lies past it), 25 % magical in the 10-19 band.
  EXPECT_NEAR(s.physicalCardRatioLv1, 52.5f, 1e-4);
  EXPECT_NEAR(s.physicalCardRatioLv2, 15, 1e-4);
  EXPECT_NEAR(s.physicalCardRatioLv3, 7.5f, 1e-4);
  EXPECT_NEAR(s.magicalCardRatioLv1, 20, 1e-4);
  EXPECT_NEAR(s.magicalCardRatioLv2, 3.75f, 1e-4);
  EXPECT_NEAR(s.magicalCardRatioLv3, 1.25f, 1e-4);
  in.isTired = true;
  s.CalcStatus(in);
  EXPECT_NEAR(s.physicalCardRatioLv1, 52.5f, 1e-4) << "overweight leaves the odds alone";

  in = Base();
  // With both sums at 0 the share would be a division of 0 by 0, so this case needs its own
  // answer.
  s.CalcStatus(in);
  for (float ratio : {s.physicalCardRatioLv1, s.physicalCardRatioLv2, s.physicalCardRatioLv3, s.magicalCardRatioLv1,
                      s.magicalCardRatioLv2, s.magicalCardRatioLv3}) {
    EXPECT_EQ(ratio, 0.0f) << "both sums 0: no share, every ratio 0 (the deal then gives its first card)";
  }
  // Here the physical share would be 100 %, but there is no band to split it by.
  in.cardLevels = {};
  in.str = 5;
  s.CalcStatus(in);
  EXPECT_EQ(s.physicalCardRatioLv1, 0.0f) << "no bands at all";
}

TEST_F(PlayerStatusTest, ThePlayersOwnNumbersThroughTheEquipmentAndTheBattle) {
  // Character 50: VIT 10, STR 10, INT 6, AGI 8, DEX 8, MEN 6. Sword +2 (Atk 12, 3.0), shield (6/2, 3.0),
  // pendant (Atk 2, 1/1, INT +2, 0.2), armour (8/2, 7.0): 13.2 carried.
  LoadLists(Slots({{EquipType::Weapon, "101:2:0:0"}, {EquipType::Shield, "110"}, {EquipType::Accessory1, "132"},
                   {EquipType::Armor, "121"}}),
            "");
  PlayerData& player = PlayerData::GetInstance();
  PlayerStatus& s = PlayerStatus::GetInstance();
  // Without an argument the inputs come from the player and the equipment. The attack of 14 is the
  // sword's 12 and the pendant's 2, and the pendant's INT +2 makes the 8 behind magic.
  s.CalcStatus();
  // Attack 14 + 10, defence 15 + 8, magic 0 + 8, magic defence 5 + 6; evasion 8 - 13.2 is below 0.
  // Cards: 10 + 2 + 8 + 1 = 21 against 8 + 0 + 6 + 1 = 15: 58.333 % in the 20-29 band, 41.667 % in 10-19.
  ExpectDerived(s, {24, 23, 8, 11, 0, 40.833333f, 11.666667f, 5.8333333f, 33.333333f, 6.25f, 2.0833333f});

  player.playerVit = 2;  // allowance 2 + 10 = 12 under the 13.2 carried
  s.CalcStatus();
  // The four values are the earlier ones times 0.7, such as 24 x 0.7 = 16.8. The ratios don't
  // move, since neither VIT nor overweight enters the card sums.
  ExpectDerived(s, {16.8f, 16.1f, 5.6f, 7.7f, 0, 40.833333f, 11.666667f, 5.8333333f, 33.333333f, 6.25f, 2.0833333f});

  player.playerVit = 10;
  player.skillUpPercentAtk = 0.5f;
  bool inBattle = true;
  // The hook reads the local variable by reference, so the battle can be switched off below
  // without setting a new hook. It must not be called after this test has returned.
  PlayerStatus::Subsystems().isInBattle = [&inBattle] { return inBattle; };
  s.CalcStatus();
  EXPECT_NEAR(s.physicalAtk, 36, 1e-4) << "1.5 x (14 + 10) in battle";
  inBattle = false;
  s.CalcStatus();
  EXPECT_NEAR(s.physicalAtk, 24, 1e-4) << "the same boost once the battle has ended";
  EXPECT_EQ(s.MaxStamina(), 1000);
}

TEST_F(PlayerStatusTest, GrowthPointsBuyOneStepOfAParameterBelowItsCap) {
  PlayerData& player = PlayerData::GetInstance();  // costs VIT 3, STR 3, DEX 2, INT 2, CHM 0, AGI 2
  PlayerStatus& s = PlayerStatus::GetInstance();
  int refreshed = 0;
  s.view = [&refreshed] { ++refreshed; };
  using P = PlayerStatus::PlayerParam;
  const int STR = static_cast<int>(P::STR), CHM = static_cast<int>(P::CHM), VIT = static_cast<int>(P::VIT);
  player.playerGp = 5;
  // Spent points are moved, not lost: 5 and 0 become 2 and 3 after a raise that costs 3.
  player.playerUsedGp = 0;
  EXPECT_TRUE(s.RaiseParam(STR));
  EXPECT_EQ(player.playerStr, 11);
  EXPECT_EQ(player.playerGp, 2);
  EXPECT_EQ(player.playerUsedGp, 3);
  EXPECT_EQ(refreshed, 1) << "the panel shows the new numbers";
  EXPECT_FALSE(s.RaiseParam(STR)) << "2 points for a cost of 3";
  EXPECT_EQ(player.playerStr, 11);
  player.playerGp = 0;
  EXPECT_TRUE(s.RaiseParam(CHM)) << "a cost of 0 needs no points";
  // The CHM parameter is kept in playerMen, which goes from 6 to 7.
  EXPECT_EQ(player.playerMen, 7);

  // Plenty of points, so that only the cap can be the reason for the refusals that follow.
  player.playerGp = 100;
  player.playerStr = 99;
  EXPECT_FALSE(s.CanRaiseParam(STR));
  EXPECT_FALSE(s.RaiseParam(STR)) << "points are never spent on a parameter at 99";
  EXPECT_EQ(player.playerGp, 100);
  player.playerVit = 97;
  LoadLists(Slots({{EquipType::Accessory1, "131"}}), "");  // VIT +2 shows 99
  EXPECT_EQ(s.GetParam(VIT), 99);
  EXPECT_FALSE(s.RaiseParam(VIT)) << "the shown value counts, equipment included";
  EXPECT_EQ(player.playerVit, 97);

  EXPECT_EQ(s.GetGrowPointParam(6), 0);
  EXPECT_EQ(s.GetParam(-1), 0);
  // Index 6 lies one past AGI. Its cost reads as 0, which for a real parameter means a free raise,
  // so the index itself has to be refused.
  EXPECT_FALSE(s.RaiseParam(6));
}

TEST_F(PlayerStatusTest, LabelsDyingAndTextForms) {
  PlayerStatus& s = PlayerStatus::GetInstance();
  StringData::SetLanguage(StringData::Lang::English);
  EXPECT_EQ(s.GrowthTypeLabel(0), "Normal");
  EXPECT_EQ(s.GrowthTypeLabel(3), "Balanced");
  EXPECT_EQ(s.GrowthTypeLabel(4), "Uneven");
  EXPECT_EQ(s.GrowthTypeLabel(5), "Milestones");
  // Must exist before the call below, whose error it is to catch.
  LogCapture log;
  EXPECT_EQ(s.GrowthTypeLabel(6), "");
  EXPECT_TRUE(log.HasError("GrowthTypeLabel: invalid growth type = 6"));

  PlayerData& player = PlayerData::GetInstance();  // VIT 10: 100 HP, dying at trunc(30.0) = 30
  player.playerHp = 30;
  EXPECT_TRUE(s.IsDying());
  player.playerHp = 31;
  EXPECT_FALSE(s.IsDying());

  // Halves go up. 12.5 and 12.25 are exact in binary, so printf-style rounding to even would give
  // 12 and 12.2 instead.
  EXPECT_EQ(PlayerStatus::GetParamString(12.5f), "13");
  EXPECT_EQ(PlayerStatus::GetParamStringPercent(12.25f), "12.3");
  EXPECT_EQ(PlayerStatus::GetParamStringWithPercent(33.684211f), "34%");
  EXPECT_EQ(PlayerStatus::GetPlusParam(3), "(3)");
}

TEST_F(PlayerStatusTest, ThePlayersRefreshesReachTheStatus) {
  // Makes the player's own changes refresh the status; the counts below depend on it. One AddGold
  // must reach the view and the hook once each.
  BattleSetup::LinkPlayer();
  PlayerStatus& s = PlayerStatus::GetInstance();
  int refreshed = 0, linked = 0;
  s.view = [&refreshed] { ++refreshed; };
  PlayerStatus::Subsystems().onStatusUpdated = [&linked] { ++linked; };
  PlayerData& player = PlayerData::GetInstance();
  player.AddGold(10);
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(linked, 1);
  player.tired = 500;
  EXPECT_TRUE(player.RecoverTired(10));
  EXPECT_EQ(player.tired, 400) << "the fatigue rules get the maximum stamina: 10 % of VIT 10 x 100";
}

}  // namespace
