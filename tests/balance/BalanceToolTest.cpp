/*
 * Checks the balance tool from its input table to its money report. Curve text is parsed into
 * rows, a row and a battle number give a level and an outfit, the outfit is put on the game's own
 * player, and battles fought with it are added up in a tally. The economy walk then follows one
 * purse through the rows, using incomes handed to it rather than battles. Player and equipment are
 * singletons, so the tests that dress the player, fight or look up prices first build a
 * BalanceWorld from the default assets and a seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/PlayerData.h"
#include "game/equipment/EquipManager.h"
#include "tools/balance/BalanceRun.h"
#include "tools/balance/BalanceWorld.h"
#include "tools/balance/EconomyWalk.h"
#include "tools/balance/LevelCurve.h"
#include "tools/balance/ReferencePlayer.h"

namespace {

constexpr const char* kHeader = "Kind,Dungeon,Floor,Level,WeaponTier,ArmourTier,Days\n";

TEST(LevelCurveTest, ReadsRowsAndReportsEachBadRowAtItsLine) {
  std::vector<std::string> errors;
  const LevelCurve curve = LevelCurve::Parse(std::string(kHeader) +
                                                 "floor,1,1,1.5,1,0.17,1\n"
                                                 "boss,1,3,5,1,0.5,2\n"
                                                 "chest,1,1,2,1,0,1\n"     // line 4: unknown kind
                                                 "floor,1,0,2,1,0,1\n"     // line 5: floor 0
                                                 "floor,x,1,2,1,0,1\n"     // line 6: dungeon not a number
                                                 "floor,1,1,100,1,0,1\n"   // line 7: level past 99
                                                 "floor,1,1,nan,1,0,1\n"   // line 8: not finite
                                                 "floor,1,1,2,9.5,0,1\n"   // line 9: a tier past 9
                                                 "floor,1,1,2,1,0,31\n"    // line 10: no such day
                                                 "cup,24,1,8,1.5,1,4\n",
                                             errors);
  // An ASSERT, because the checks below index the rows and would read past the end if one were
  // lost.
  ASSERT_EQ(curve.Rows().size(), 3u);
  EXPECT_EQ(curve.Rows()[0].kind, CurveRow::Kind::Floor);
  EXPECT_DOUBLE_EQ(curve.Rows()[0].level, 1.5);
  EXPECT_DOUBLE_EQ(curve.Rows()[0].armourTier, 0.17);
  EXPECT_EQ(curve.Rows()[1].kind, CurveRow::Kind::Boss);
  EXPECT_EQ(curve.Rows()[1].line, 3);
  EXPECT_EQ(curve.Rows()[2].kind, CurveRow::Kind::Cup);
  ASSERT_EQ(errors.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(errors[static_cast<std::size_t>(i)].rfind("line " + std::to_string(i + 4) + ":", 0), 0u)
        << errors[static_cast<std::size_t>(i)];
  }
  // A cup is not a dungeon of the story; the order is the curve's.
  EXPECT_EQ(curve.Dungeons(), std::vector<int>{1});
  EXPECT_NE(curve.Find(CurveRow::Kind::Boss, 1, 3), nullptr);
  EXPECT_EQ(curve.Find(CurveRow::Kind::Boss, 1, 1), nullptr);
}

TEST(LevelCurveTest, AMissingColumnOrAnEmptyTextIsOneError) {
  for (const std::string& text : {std::string(""), std::string("Kind,Dungeon,Floor,Level,WeaponTier,Days\nfloor,1,1,1,1,1\n")}) {
    std::vector<std::string> errors;
    EXPECT_TRUE(LevelCurve::Parse(text, errors).Rows().empty());
    ASSERT_FALSE(errors.empty()) << text;
    EXPECT_EQ(errors.back().rfind("line 1:", 0), 0u) << errors.back();
  }
}

// The fraction of a tier is the share of the six pieces already bought at the next tier, rounded
// to the nearest piece: 0.17 x 6 = 1.02 gives one, and 0.99 x 6 = 5.94 gives all six, where
// cutting off would leave one piece at tier 3.
TEST(ReferencePlayerTest, FractionalArmourTiersBuyPiecesInOrder) {
  struct Case {
    double tier;
    std::array<int, ReferencePlayer::ArmourPieces> pieces;
  };
  for (const Case& c : std::vector<Case>{{0, {0, 0, 0, 0, 0, 0}},
                                         {0.17, {1, 0, 0, 0, 0, 0}},  // the shield first
                                         {0.5, {1, 1, 1, 0, 0, 0}},
                                         {2, {2, 2, 2, 2, 2, 2}},
                                         {2.5, {3, 3, 3, 2, 2, 2}},
                                         {3.99, {4, 4, 4, 4, 4, 4}}}) {
    EXPECT_EQ(ReferencePlayer::ArmourTiers(c.tier), c.pieces) << c.tier;
  }
  // Tier 0 is the worn gear of a new game: no shield, no helm.
  EXPECT_EQ(ReferencePlayer::PieceId(ReferencePlayer::Piece::Shield, 0), -1);
  EXPECT_EQ(ReferencePlayer::PieceId(ReferencePlayer::Piece::Helm, 0), -1);
  EXPECT_EQ(ReferencePlayer::PieceId(ReferencePlayer::Piece::Armour, 0), 11010);
  // Ids are a base for the type plus 100 for each tier: shield 9000 + 2 x 100 = 9200, sword 5000 +
  // 3 x 100 = 5300. Tier 0 stands outside this scheme.
  EXPECT_EQ(ReferencePlayer::PieceId(ReferencePlayer::Piece::Shield, 2), 9200);
  EXPECT_EQ(ReferencePlayer::SwordId(0), -1);
  EXPECT_EQ(ReferencePlayer::SwordId(3), 5300);
}

// The shipped tables through the game's battle rules, as the tool runs them.
class BalanceRunTest : public ::testing::Test {
 protected:
  // Builds a row without going through the parser, so a test can also use tiers the parser would
  // turn away, such as 70. The day and the line keep their defaults.
  static CurveRow Row(CurveRow::Kind kind, int dungeon, int floor, double level, double weapon, double armour) {
    CurveRow row;
    row.kind = kind;
    row.dungeon = dungeon;
    row.floor = floor;
    row.level = level;
    row.weaponTier = weapon;
    row.armourTier = armour;
    return row;
  }
};

TEST_F(BalanceRunTest, TheReferencePlayerWearsTheOutfitAndGrowsWithTheLevel) {
  BalanceWorld world(BalanceWorld::DefaultAssets(), 1);
  std::string error;
  ReferencePlayer::Outfit outfit;
  outfit.weaponTier = 2;
  // 1.5 puts the first three pieces at tier 2 and the other three at tier 1, which is why the helm
  // below is 10200 but the gloves are 12100.
  outfit.armourTiers = ReferencePlayer::ArmourTiers(1.5);
  ASSERT_TRUE(ReferencePlayer::Apply(11, outfit, error)) << error;
  EquipManager& equip = EquipManager::GetInstance();
  // An empty slot has no record, so it is reported as -1, the same value the id helpers use for no
  // piece.
  auto idIn = [&equip](EquipManager::EquipType slot) {
    const auto* record = equip.GetEquipDataSlotItem(slot);
    return record != nullptr ? record->Id : -1;
  };
  EXPECT_EQ(idIn(EquipManager::EquipType::Weapon), 5200);
  EXPECT_EQ(idIn(EquipManager::EquipType::Shield), 9200);
  EXPECT_EQ(idIn(EquipManager::EquipType::Helm), 10200);
  EXPECT_EQ(idIn(EquipManager::EquipType::Gloves), 12100);
  EXPECT_EQ(idIn(EquipManager::EquipType::Accessory1), -1);
  PlayerData& player = PlayerData::GetInstance();
  EXPECT_EQ(player.playerLv, 11);
  // Compared with the maximum after Apply: the player must start with the full HP of the new
  // level, not that of an earlier one.
  EXPECT_EQ(player.playerHp, player.PlayerMaxHp());
  const ReferencePlayer::Params one = ReferencePlayer::ParamsAt(1);
  const ReferencePlayer::Params eleven = ReferencePlayer::ParamsAt(11);
  EXPECT_EQ(player.playerStr, eleven.str);
  EXPECT_GT(eleven.str, one.str);
  EXPECT_GT(eleven.vit, one.vit);
  EXPECT_EQ(eleven.intel, one.intel);  // INT and MEN get no points

  // A tier past the id scheme is an error, not another type's piece (tier 60 would read as 11000, an armour).
  outfit.weaponTier = 60;
  EXPECT_FALSE(ReferencePlayer::Apply(11, outfit, error));
  EXPECT_NE(error.find("tier 60"), std::string::npos) << error;
  EXPECT_EQ(ReferencePlayer::SwordId(60), -1);
}

// Level 2.3 means level 3 in 30% of the battles and level 2 in the rest; weapon tier 1.5 is half
// tier 1, half tier 2. The share has to hold for short runs too: of 10 battles, 2 to 4 may be at
// level 3.
TEST_F(BalanceRunTest, FractionsSplitEvenlyOverAnyRunOfBattles) {
  const CurveRow row = Row(CurveRow::Kind::Floor, 1, 1, 2.3, 1.5, 0);
  for (const int count : {10, 100, 1000}) {
    int upperLevel = 0, upperWeapon = 0, both = 0;
    for (int n = 0; n < count; ++n) {
      const int level = BalanceRun::LevelOf(row, n);
      const int weapon = BalanceRun::OutfitOf(row, n).weaponTier;
      ASSERT_TRUE(level == 2 || level == 3);
      ASSERT_TRUE(weapon == 1 || weapon == 2);
      upperLevel += level == 3;
      upperWeapon += weapon == 2;
      // Counts the battles that get both upper values. Were both splits driven by the same
      // sequence, every level 3 battle would also have the better sword, giving 30 in 100 instead
      // of the expected 15, give or take 4.
      both += level == 3 && weapon == 2;
    }
    EXPECT_NEAR(upperLevel, 0.3 * count, 0.02 * count + 1) << count;
    EXPECT_NEAR(upperWeapon, 0.5 * count, 0.02 * count + 1) << count;
    if (count >= 100) {
      EXPECT_NEAR(both, 0.15 * count, 0.04 * count) << count;  // independent splits
    }
  }
}

TEST_F(BalanceRunTest, EveryKindOfRowFightsToAnEndAndTheSameSeedGivesTheSameTally) {
  auto tallyOf = [](const CurveRow& row, unsigned seed) {
    // The run is never handed the world, so the seed reaches it only through shared state. A new
    // world for each tally puts that state back to the same start, which the comparison at the end
    // of the loop depends on.
    BalanceWorld world(BalanceWorld::DefaultAssets(), seed);
    BalanceRun run;
    BalanceRun::Tally tally;
    std::string error;
    EXPECT_TRUE(run.Run(row, 24, tally, error)) << error;
    return tally;
  };
  for (const CurveRow& row : {Row(CurveRow::Kind::Floor, 1, 2, 2.5, 1, 0.17), Row(CurveRow::Kind::Boss, 1, 3, 5, 1, 0.17),
                              Row(CurveRow::Kind::Mimic, 1, 2, 2.5, 1, 0.17), Row(CurveRow::Kind::Cup, 24, 1, 8, 1.5, 1)}) {
    const BalanceRun::Tally tally = tallyOf(row, 3);
    SCOPED_TRACE(LevelCurve::KindName(row.kind));
    EXPECT_EQ(tally.battles, 24);
    EXPECT_EQ(tally.stalled, 0);
    EXPECT_GT(tally.won, 0);
    // Not an equality: the sum may fall short of 24, since a battle can end without being won or
    // lost.
    EXPECT_LE(tally.won + tally.lost, 24);
    EXPECT_GT(tally.turns, 24);
    EXPECT_GT(tally.exp, 0);
    // HpLeft is a share of the HP, not an amount, hence the upper bound of 1.
    EXPECT_GT(tally.HpLeft(), 0);
    EXPECT_LE(tally.HpLeft(), 1);
    if (row.kind != CurveRow::Kind::Cup) {
      EXPECT_GT(tally.gold, 0);  // a cup pays in prizes
    }
    const BalanceRun::Tally again = tallyOf(row, 3);
    EXPECT_EQ(again.won, tally.won);
    EXPECT_EQ(again.turns, tally.turns);
    EXPECT_EQ(again.gold, tally.gold);
  }
}

TEST_F(BalanceRunTest, AFloorOrPieceWithoutARecordIsAnErrorNotABattle) {
  BalanceWorld world(BalanceWorld::DefaultAssets(), 1);
  BalanceRun run;
  BalanceRun::Tally tally;
  std::string error;
  EXPECT_FALSE(run.Run(Row(CurveRow::Kind::Floor, 1, 40, 2, 1, 0), 5, tally, error));
  EXPECT_NE(error.find("floor 40"), std::string::npos) << error;
  // By the id scheme tier 70 would be 5000 + 70 x 100 = 12000, in the range of the gloves, so it
  // must be refused before it is looked up.
  EXPECT_FALSE(run.Run(Row(CurveRow::Kind::Floor, 1, 1, 2, 70, 0), 5, tally, error));
  EXPECT_NE(error.find("tier 70"), std::string::npos) << error;
  // Both refusals come before the first battle is counted, so a failed run leaves the tally as it
  // was.
  EXPECT_EQ(tally.battles, 0);
}

TEST_F(BalanceRunTest, TheEconomyWalkBuysEachTierOnceAndFlagsAPurseThatRunsDry) {
  BalanceWorld world(BalanceWorld::DefaultAssets(), 1);
  std::vector<std::string> errors;
  const LevelCurve curve = LevelCurve::Parse(std::string(kHeader) +
                                                 "floor,1,1,1,1,0,1\n"    // line 2: the sword
                                                 "floor,1,2,1,1,0,1\n"    // line 3: nothing new
                                                 "boss,1,2,2,1,0,2\n"     // line 4
                                                 "floor,2,1,3,2,1,3\n",   // line 5: a sword and six pieces
                                             errors);
  ASSERT_TRUE(errors.empty());
  // Prices come from the shipped tables, so the expected sums below are built from them and
  // survive a change of price.
  const int sword1 = EconomyWalk::Price(5100, errors), sword2 = EconomyWalk::Price(5200, errors);
  int armour1 = 0;
  for (int i = 0; i < ReferencePlayer::ArmourPieces; ++i) {
    armour1 += EconomyWalk::Price(ReferencePlayer::PieceId(static_cast<ReferencePlayer::Piece>(i), 1), errors);
  }
  ASSERT_TRUE(errors.empty());
  ASSERT_GT(sword1, 0);
  // Keyed by the row's line. The first and third numbers are gold and experience earned in each of
  // the six battles of a floor, the second and fourth those of the boss, counted once. Experience
  // is thus 30 + 30 + 200 = 260.
  std::map<int, EconomyWalk::Income> income = {{2, {10, 0, 5, 0}}, {3, {10, 0, 5, 0}}, {4, {0, 100, 0, 200}}};
  EconomyWalk walk;
  walk.battlesPerFloor = 6;
  walk.startGold = sword1 + 20;
  auto lines = walk.Walk(curve, income, errors);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_DOUBLE_EQ(lines[0].gearBought, sword1);
  // The sword is paid for before the row's battles bring anything in, so the purse drops to 20 and
  // then grows by 220 to 240.
  EXPECT_DOUBLE_EQ(lines[0].lowestPurse, 20);
  EXPECT_DOUBLE_EQ(lines[0].battleGold, 60 + 60 + 100);
  EXPECT_DOUBLE_EQ(lines[0].purseAtEnd, 240);
  EXPECT_TRUE(lines[0].Affordable());
  EXPECT_EQ(lines[0].firstDay, 1);
  EXPECT_EQ(lines[0].lastDay, 2);
  EXPECT_GT(lines[0].levelAtEnd, 1);  // 260 experience from level 1
  // The cost is booked in full although the purse cannot cover it; the shortfall shows only in
  // Affordable.
  EXPECT_DOUBLE_EQ(lines[1].gearBought, sword2 + armour1);
  EXPECT_DOUBLE_EQ(lines[1].purseAtStart, 240);
  EXPECT_EQ(lines[1].Affordable(), 240 >= sword2 + armour1);
  // Rests on the shipped prices: the second sword and six first-tier pieces must together cost
  // more than 240.
  EXPECT_FALSE(lines[1].Affordable());

  // One gold short at the first purchase. The purse would recover to 219 by the end of the
  // dungeon, so the verdict has to come from its lowest point, not its last.
  walk.startGold = sword1 - 1;
  lines = walk.Walk(curve, income, errors);
  EXPECT_FALSE(lines[0].Affordable());
}

}  // namespace
