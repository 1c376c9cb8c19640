/*
 * Pins down the numbers behind chests, unlocking, traps, prices and monster drops. Most tests
 * replace the random source with a list of draws and try a chance from both sides of its limit: a
 * roll hits when the draw is below the chance, so 39 hits 40 and 40 misses. The price test instead
 * reads a fixture table and has to put the resource roots back itself, because the fixture class
 * restores only the random source.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/battle/CardStatus.h"
#include "game/data/DungeonAreaTable.h"
#include "game/dungeon/TreasureRules.h"
#include "support/LogCapture.h"

namespace {

using Outcome = TreasureRules::Outcome;

class TreasureRulesTest : public ::testing::Test {
 protected:
  void TearDown() override { engine::Random::Install(std::make_unique<engine::SeededRandom>()); }
  // Installs a new source each time, so draws left over from an earlier call are dropped and
  // cannot shift the next roll.
  static void Script(const std::vector<int>& draws) {
    auto random = std::make_unique<engine::ScriptedRandom>();
    for (int draw : draws) random->PushInt(draw);
    engine::Random::Install(std::move(random));
  }
};

TEST_F(TreasureRulesTest, TheNormalChestRollsTrapMimicItemAndGoldInOrderAndEquipmentIsWhatIsLeft) {
  // The rows below imply chances of 40 for the trap, 20 for the mimic, 40 for the item and 30 for
  // gold. Each roll takes its own draw, and the first hit ends the sequence.
  const TreasureRules::Chances defaults;
  struct Case {
    std::vector<int> draws;
    Outcome expected;
  } const cases[] = {
      {{39}, Outcome::Trap},
      {{40, 19}, Outcome::Mimic},
      {{40, 20, 39}, Outcome::Item},
      {{99, 99, 0}, Outcome::Item},
      {{40, 20, 40, 29}, Outcome::Gold},
      {{40, 20, 40, 30}, Outcome::Equip},
      {{99, 99, 99, 99}, Outcome::Equip},
  };
  for (const auto& c : cases) {
    Script(c.draws);
    EXPECT_EQ(TreasureRules::RollNormalChest(defaults), c.expected) << "first draw " << c.draws.front();
  }
  // Each roll stands alone: a chest that holds no trap may still not be a mimic, and so on.
  TreasureRules::Chances always{100, 100, 100, 100};
  // One draw is enough, because the trap roll hits and no later roll is made.
  Script({99});
  EXPECT_EQ(TreasureRules::RollNormalChest(always), Outcome::Trap);
  TreasureRules::Chances never{0, 0, 0, 0};
  // Even the lowest draw misses a chance of 0, so all four rolls fail and equipment remains.
  Script({0, 0, 0, 0});
  EXPECT_EQ(TreasureRules::RollNormalChest(never), Outcome::Equip);
}

TEST_F(TreasureRulesTest, ACorridorChestIsACrystalChestUnlessTheNormalRollHits) {
  // The argument is the chance of a normal chest: at 75, draw 74 is normal and 75 is the first
  // crystal one.
  Script({74});
  EXPECT_FALSE(TreasureRules::IsCrystalTreasureChest(75));
  Script({75});
  EXPECT_TRUE(TreasureRules::IsCrystalTreasureChest(75));
}

TEST_F(TreasureRulesTest, TheUnlockChanceKeepsItsDecimalsAndIsHeldBetweenNoneAndCertain) {
  CardStatus card;
  card.CardID = 12;
  card.CardPower = 1.4f;
  // 80 - 10 x 2 + 1.4 x 9 = 72.6 %: a draw in [0, 1000) below 726.
  const float percent = TreasureRules::GetUnlockPercent(&card, 2, 9);
  EXPECT_FLOAT_EQ(percent, 72.6f);
  Script({725});
  EXPECT_TRUE(TreasureRules::RollUnlock(percent));
  Script({726});
  EXPECT_FALSE(TreasureRules::RollUnlock(percent));

  // Both ends are passed before clamping: 80 - 10 x 10 + 1.0 x 5 = -15 becomes 0, and 80 - 10 x 1
  // + 3.2 x 40 = 198 becomes 100.
  struct Case {
    float power;
    int level, dex;
    float percent;
  } const clamps[] = {{1.0f, 10, 5, 0.0f}, {3.2f, 1, 40, 100.0f}};
  for (const auto& c : clamps) {
    card.CardPower = c.power;
    EXPECT_FLOAT_EQ(TreasureRules::GetUnlockPercent(&card, c.level, c.dex), c.percent);
  }
  Script({0});
  EXPECT_FALSE(TreasureRules::RollUnlock(0.0f)) << "a chance of 0 never opens";
  Script({99});
  EXPECT_TRUE(TreasureRules::RollUnlock(100.0f)) << "a chance of 100 always does";
  // Without a card the chance is 0, not the 70 that 80 - 10 x 1 would leave.
  EXPECT_FLOAT_EQ(TreasureRules::GetUnlockPercent(nullptr, 1, 50), 0.0f);
  Script({49});
  EXPECT_TRUE(TreasureRules::IsTrapPoison(50));
  Script({50});
  EXPECT_FALSE(TreasureRules::IsTrapPoison(50));
}

TEST_F(TreasureRulesTest, GoldAndTheExplosionGrowWithTheSquareOfTheDungeonLevel) {
  // Gold is 10 times the squared level, so level 4 gives 160; the explosion is 20 times, so level
  // 3 gives 180.
  EXPECT_EQ(TreasureRules::GetGold(1), 10);
  EXPECT_EQ(TreasureRules::GetGold(4), 160);
  EXPECT_EQ(TreasureRules::GetExplosionDamage(3), 180);
  EXPECT_EQ(TreasureRules::GetExplosionDamage(-5), 20) << "a level below 1 counts as 1";
  // Unclamped, 100000 squared times 20 would not fit a 32-bit int; held at 999 the result is
  // 19960020.
  EXPECT_EQ(TreasureRules::GetExplosionDamage(100000), 999 * 999 * 20) << "and one past 999 as 999";
}

TEST_F(TreasureRulesTest, TheCrystalPriceIsFiveTimesTheFloorsHighestChestLevel) {
  // The fixture folder is listed ahead of the assets. The cache and the table singleton are
  // dropped too, so that data loaded earlier is not reused.
  engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/dungeon/events", MORVANTIS_ASSETS});
  engine::Resources::ClearCache();
  DungeonAreaTable::ResetInstance();
  struct Case {
    int floor, price;
  } const cases[] = {{0, 5}, {1, 35}, {2, 5}};  // "1", "3,7,2", "" (level 1)
  for (const auto& c : cases) EXPECT_EQ(TreasureRules::GetCrystalPrice(1, c.floor), c.price) << "floor " << c.floor;
  {
    // "0,-2" would open it for nothing.
    LogCapture log;
    // The highest level in that list is 0, and 0 x 5 would make the price 0; it is held at 5 and
    // an error is logged.
    EXPECT_EQ(TreasureRules::GetCrystalPrice(1, 3), 5);
    EXPECT_TRUE(log.HasError("5 it is"));
  }
  // The expectations above are non-fatal, so this clean-up also runs when one of them fails.
  DungeonAreaTable::ResetInstance();
  engine::Resources::SetRoots({MORVANTIS_ASSETS});
  engine::Resources::ClearCache();
}

// Unlike the chest, one roll serves all the drops, and the rates are laid end to end: 0-9 item,
// 10-19 equipment, 20-29 material, 30-39 crystal, nothing from 40.
TEST_F(TreasureRulesTest, ABeatenMonsterLeavesOnlyTheFirstFindItsRollGrants) {
  Entity_MonsterData::Param monster;
  monster.DropItemId = 5;
  monster.DropItemRate = 10;
  monster.DropEquipId = 6;
  monster.DropEquipRate = 10;
  monster.DropMaterialId = 7;
  monster.DropMaterialRate = 10;
  monster.DropCrystalRate = 10;
  struct Case {
    int roll;
    TreasureRules::Drop expected;
  } const cases[] = {{0, TreasureRules::Drop::Item},      {9, TreasureRules::Drop::Item},
                     {10, TreasureRules::Drop::Equip},    {19, TreasureRules::Drop::Equip},
                     {20, TreasureRules::Drop::Material}, {30, TreasureRules::Drop::Crystal},
                     {40, TreasureRules::Drop::None}};
  for (const auto& c : cases) {
    // The roll is stored in the monster's data, so no scripted draws are needed.
    monster.DropItemRandomPercent = c.roll;
    EXPECT_EQ(TreasureRules::DropKind(monster), c.expected) << "roll " << c.roll;
  }
  // A band without an id gives nothing of its own: the roll falls into the next band.
  monster.DropItemId = -1;
  // A roll of 5 was an item while the id was valid; with -1 the same roll must give equipment.
  monster.DropItemRandomPercent = 5;
  EXPECT_EQ(TreasureRules::DropKind(monster), TreasureRules::Drop::Equip);
}

}  // namespace
