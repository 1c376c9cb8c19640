/*
 * Checks the corridor draw, the prices and outcomes of the dungeon events, and the rope trap,
 * mostly with the rolls on either side of a limit. Script swaps the global random source for a
 * queue, so it has to be called before the rule that rolls, with the draws in the order the rule
 * takes them. The EventRulesTest cases change the shared player and set the values they depend on
 * themselves. A scripted source stays installed until it is replaced, which the fixture's TearDown
 * does, or the test itself where there is no fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/battle/CardStatus.h"
#include "game/dungeon/EventDraw.h"
#include "game/dungeon/EventRules.h"
#include "game/dungeon/RopeRules.h"
#include "items/ItemFixture.h"
#include "support/LogCapture.h"

namespace {

using Type = DungeonLinks::EventType;

// Every draw of the random source comes from the queue (the low bound once it runs dry).
engine::ScriptedRandom& Script(const std::vector<int>& draws) {
  auto random = std::make_unique<engine::ScriptedRandom>();
  for (int draw : draws) random->PushInt(draw);
  // Taken before the move, since `random` is null afterwards. The reference is good only until
  // another source is installed.
  engine::ScriptedRandom& ref = *random;
  engine::Random::Install(std::move(random));
  return ref;
}

class EventRulesTest : public ItemFixture {
 protected:
  void TearDown() override {
    // Goes first, so that neither the base clean-up nor a later test draws from a leftover script.
    engine::Random::Install(std::make_unique<engine::SeededRandom>());
    ItemFixture::TearDown();
  }
  static PlayerData& Player() { return PlayerData::GetInstance(); }
};

// ---- the corridor draw ------------------------------------------------------------------------------

TEST(EventDrawTest, TheDrawWalksTheKindsInOrderAndLeavesWhatTheWeightsDoNotFillEmpty) {
  EventDraw::Weights w;  // 25 monster, then 5 each for merchant to god, 0 chase and shrine, 5 chests
  // Enough gold for the priest (5 at level 1) and a level below 99, so both conditional kinds keep
  // their full weight.
  const int gold = 300, lv = 1;
  struct Case {
    int r;
    Type expected;
  } const cases[] = {
      {0, Type::Monster},      {24, Type::Monster},     {25, Type::Merchant},   {30, Type::Heal},
      {35, Type::PowerUp},     {40, Type::Shining},     {45, Type::DevilStatue}, {50, Type::GodStatue},
      {55, Type::Treasure},    {59, Type::Treasure},    {60, Type::None},        {99, Type::None},
  };
  // The shares lie end to end: monster 0 to 24, merchant 25 to 29, and so on up to treasure 55 to
  // 59. The weights add up to 60, so 60 to 99 give None.
  for (const auto& c : cases) EXPECT_EQ(EventDraw::Pick(c.r, w, gold, lv), c.expected) << "r = " << c.r;
}

TEST(EventDrawTest, ThePriestNeedsGoldAndThePharmacistStaysAwayAtTheTopLevel) {
  EventDraw::Weights w{};
  // The default weights are not all zero, so the kinds that play no part here are cleared by hand;
  // chase and shrine already start at 0.
  w.monster = 0;
  w.merchant = 0;
  w.heal = 50;
  w.powerUp = 50;
  w.shining = w.devil = w.god = w.treasure = 0;
  struct Case {
    int gold, lv, r;
    Type expected;
  } const cases[] = {
      {5, 1, 0, Type::Heal},       // gold = level x 5: the priest comes
      {4, 1, 0, Type::PowerUp},    // one gold short: the priest's share goes to the next kind
      {50, 10, 49, Type::Heal},    {49, 10, 49, Type::PowerUp},
      {495, 99, 0, Type::Heal},    {495, 99, 50, Type::None},  // no pharmacist at level 99
      {0, 99, 0, Type::None},      // neither: the corridor stays empty
  };
  // A kind that may not come has a share of 0 and the later ones move down. At level 10 the priest
  // needs 50 gold: with 50, roll 49 is the last of his 0 to 49; with 49, the pharmacist owns that
  // range.
  for (const auto& c : cases) {
    EXPECT_EQ(EventDraw::Pick(c.r, w, c.gold, c.lv), c.expected) << "gold " << c.gold << " lv " << c.lv << " r " << c.r;
  }
  // GetPercent gives the weight after the gold and level conditions, not the raw one.
  EXPECT_EQ(EventDraw::GetPercent(Type::Heal, w, 4, 1), 0);
  EXPECT_EQ(EventDraw::GetPercent(Type::PowerUp, w, 0, 99), 0);
  // These kinds have no weight in the corridor draw.
  for (Type never : {Type::RockFall, Type::Damage, Type::Switch}) EXPECT_EQ(EventDraw::GetPercent(never, w, 0, 1), 0);
}

TEST(EventDrawTest, WeightsOfAHundredNeverLeaveACorridorEmptyAndNoWeightsAlwaysDo) {
  EventDraw::Weights full{};
  // 60 and 40 fill the whole range of 0 to 99, so no roll is left for None.
  full.monster = 60;
  full.merchant = 0;
  full.heal = full.powerUp = full.shining = full.devil = full.god = 0;
  full.treasure = 40;
  EventDraw::Weights none{};
  none.monster = none.merchant = none.heal = none.powerUp = none.shining = none.devil = none.god = none.treasure = 0;
  for (int r = 0; r < 100; ++r) {
    EXPECT_NE(EventDraw::Pick(r, full, 300, 1), Type::None) << r;
    EXPECT_EQ(EventDraw::Pick(r, none, 300, 1), Type::None) << r;
  }
  // The table's row replaces every weight; its None column takes no part.
  Entity_DungeonEvent::Param row;
  row.None = 90;
  row.Monster = 1;
  row.Chase = 2;
  row.Ganecha = 3;
  row.Treasure = 4;
  // The ranges become monster 0, chase 1 to 2, Ganeshaya 3 to 5 and treasure 6 to 9. Roll 10 gives
  // None because the weights end there; the 90 in the row is not read as a share.
  const EventDraw::Weights w = EventDraw::FromRow(row);
  EXPECT_EQ(EventDraw::Pick(0, w, 300, 1), Type::Monster);
  EXPECT_EQ(EventDraw::Pick(1, w, 300, 1), Type::Chase);
  EXPECT_EQ(EventDraw::Pick(3, w, 300, 1), Type::Ganeshaya);
  EXPECT_EQ(EventDraw::Pick(6, w, 300, 1), Type::Treasure);
  EXPECT_EQ(EventDraw::Pick(10, w, 300, 1), Type::None);
}

// ---- prices ---------------------------------------------------------------------------------------

TEST(EventRulesPriceTest, PricesFollowTheLevels) {
  struct Case {
    int lv, stones;
  } const potions[] = {{1, 3}, {29, 3}, {30, 4}, {45, 5}, {59, 6}, {60, 7}, {79, 8}, {89, 9}, {90, 10}, {99, 10}};
  // The pairs 29/30, 59/60 and 89/90 stand on the two sides of a price step.
  for (const auto& c : potions) EXPECT_EQ(EventRules::GetStoneNumLevelUpPotion(c.lv), c.stones) << "level " << c.lv;
  // 30 gold a level: 7 x 30 = 210.
  EXPECT_EQ(EventRules::GetPriceCheapLevelUpPotion(7), 210);
  EXPECT_EQ(EventRules::GetInnPrice(3), 150);
  // A broken table level cannot make a price free, negative or overflow.
  EXPECT_EQ(EventRules::GetInnPrice(0), 50);
  // The level is held within 1 to 999 before it is multiplied: 0 counts as 1 and costs 50, and two
  // billion costs 999 x 50 = 49950, where the plain product would not fit a 32-bit int.
  EXPECT_EQ(EventRules::GetInnPrice(2000000000), 999 * 50);
  EXPECT_EQ(EventRules::GetShrineGold(12, 3), 180);
}

// ---- the priest ---------------------------------------------------------------------------------------

TEST_F(EventRulesTest, APaidRestAlwaysHealsAnUnpaidOneMayCostHalfTheGold) {
  struct Case {
    const char* what;
    bool isPaid;
    std::vector<int> draws;
    bool healed;
    int goldAfter;
  } const cases[] = {
      {"paid: no roll at all", true, {99}, true, 7},
      {"unpaid, roll 69 of 70", false, {69}, true, 7},
      {"unpaid, roll 70: 7 gold leave 4", false, {70}, false, 4},
  };
  for (const auto& c : cases) {
    Player().coinCount = 7;
    // Starts at 1 so that a rest that heals can be told from one that does not.
    Player().playerHp = 1;
    engine::ScriptedRandom& random = Script(c.draws);
    // With a chance of 70, rolls 0 to 69 heal. A failure takes 7 / 2 = 3 gold in whole numbers, so
    // the odd coin stays with the player.
    const EventRules::Rest rest = EventRules::TakeRest(Player(), c.isPaid, 70);
    EXPECT_EQ(rest.healed, c.healed) << c.what;
    EXPECT_EQ(Player().playerHp, c.healed ? Player().PlayerMaxHp() : 1) << c.what;
    EXPECT_EQ(Player().coinCount, c.goldAfter) << c.what;
    EXPECT_EQ(rest.goldLost, 7 - c.goldAfter) << c.what;
    // The paid rest must leave its 99 in the queue, which proves that it never rolled; the unpaid
    // one uses its single draw.
    EXPECT_EQ(random.PendingInts(), c.isPaid ? 1u : 0u) << c.what;
  }
  // The offering takes what is left when the purse is short, never more.
  Player().coinCount = 30;
  EventRules::PayRest(Player(), 50);
  EXPECT_EQ(Player().coinCount, 0);
}

// ---- the pharmacist ----------------------------------------------------------------------------------

TEST_F(EventRulesTest, APotionIsPaidOnlyWhenThePurseHoldsItsPrice) {
  struct Case {
    bool isLuxury;
    int stones, gold;
    bool paid;
    int stonesAfter, goldAfter;
  } const cases[] = {
      {true, 2, 500, false, 2, 500},  // level 1: 3 stones
      {true, 3, 0, true, 0, 0},
      {false, 10, 29, false, 10, 29},  // level 1: 30 gold
      {false, 0, 30, true, 0, 0},
  };
  // Each potion looks at its own currency only: 3 stones buy the luxury one with no gold at all. A
  // refusal leaves both purses as they were.
  for (const auto& c : cases) {
    Player().playerLv = 1;
    Player().stoneCount = c.stones;
    Player().coinCount = c.gold;
    EXPECT_EQ(EventRules::PayPotion(Player(), c.isLuxury), c.paid);
    EXPECT_EQ(Player().stoneCount, c.stonesAfter);
    EXPECT_EQ(Player().coinCount, c.goldAfter);
  }
}

TEST_F(EventRulesTest, TheStonePotionFailsOnlyAtTheTopLevelTheGoldOneAlsoOnItsRoll) {
  struct Case {
    const char* what;
    bool isLuxury;
    int lv;
    std::vector<int> draws;
    int levels;
  } const cases[] = {
      {"stone potion, no roll", true, 1, {99}, 1},
      {"stone potion at 99", true, 99, {0}, 0},
      {"gold potion, roll 39 of 40", false, 1, {39}, 1},
      {"gold potion, roll 40", false, 1, {40}, 0},
      {"gold potion at 99", false, 99, {0}, 0},
  };
  // The draws are chosen to rule out the other cause. A 99 would fail any roll against 40, yet the
  // stone potion works; a 0 would pass, so at level 99 it is the level that stops the potion.
  for (const auto& c : cases) {
    Player().playerLv = c.lv;
    // Cleared so that experience from the case before cannot add to the level.
    Player().playerExp = 0;
    Script(c.draws);
    EXPECT_EQ(EventRules::DrinkPotion(Player(), c.isLuxury, 40), c.levels) << c.what;
    EXPECT_EQ(Player().playerLv, c.lv + c.levels) << c.what;
  }
}

// ---- the shining floor --------------------------------------------------------------------------------

TEST_F(EventRulesTest, AShiningFloorGivesAMaterialSaysWhenItIsFullAndFindsNothingOnAnEmptyList) {
  Entity_DungeonEvent::Param row;
  // Pairs of material id and weight: draws 0 to 59 give material 1 and 60 to 99 give material 4.
  row.listMaterialInfo = {{1, 60}, {4, 40}};
  // Roll 39 of 40 finds something; the list's draw 70 is material 4.
  Script({39, 70});
  EventRules::FloorFind find = EventRules::CheckFloor(&row, 40);
  EXPECT_TRUE(find.found);
  EXPECT_EQ(find.materialId, 4);
  EXPECT_TRUE(find.added);
  EXPECT_EQ(Materials().GetCount(4), 1);

  // 20 pieces fill material 1, and the two zeros below then find exactly that kind. It still
  // counts as found, but `added` is false and the count stays at 20.
  ASSERT_TRUE(Materials().AddItem(1, 20));
  Script({0, 0});
  find = EventRules::CheckFloor(&row, 40);
  EXPECT_TRUE(find.found);
  EXPECT_FALSE(find.added) << "a full kind takes nothing";
  EXPECT_EQ(Materials().GetCount(1), 20);

  // A floor without materials has nothing to find, and no trap springs.
  Entity_DungeonEvent::Param bare;
  LogCapture log;
  // The first 0 passes the roll, so it is the empty list, not bad luck, that leaves nothing to
  // find.
  Script({0, 0});
  find = EventRules::CheckFloor(&bare, 40);
  EXPECT_FALSE(find.found);
  EXPECT_FALSE(find.isTrap);
  EXPECT_TRUE(log.HasError("no material to find"));
  // A failed roll springs the trap, whatever the list holds.
  Script({40});
  // 40 is the first roll that fails against 40. The trap needs no second draw.
  EXPECT_TRUE(EventRules::CheckFloor(&row, 40).isTrap);
}

TEST_F(EventRulesTest, TheFloorTrapIsDodgedOnTheEvasionRollWithItsDecimals) {
  // 14.5 % is 145 of 1000.
  Script({144});
  // An empty result means that the trap was dodged; 144 is the last roll that does so.
  EXPECT_EQ(EventRules::RollFloorTrap(14.5f, 3), std::nullopt);
  Script({145});
  // The damage is the square of the second argument times 5, plus 25: 70 for 3, and 30 for 1
  // below.
  EXPECT_EQ(EventRules::RollFloorTrap(14.5f, 3), 3 * 3 * 5 + 25);
  EXPECT_EQ(EventRules::GetFloorTrapDamage(1), 30);
}

// ---- the statues ------------------------------------------------------------------------------------

TEST_F(EventRulesTest, TheDevilTakesHalfTheHpAndThenRaisesCardsALevelOrCurses) {
  Player().playerHp = 41;
  // Half is rounded down: 41 gives 20 and leaves 21, and 1 gives 0, so the last point stays.
  EXPECT_EQ(EventRules::DevilOffering(Player()), 20);
  EXPECT_EQ(Player().playerHp, 21);
  Player().playerHp = 1;
  EXPECT_EQ(EventRules::DevilOffering(Player()), 0) << "the offering never kills";

  struct Case {
    const char* what;
    int lv;
    std::vector<int> draws;
    EventRules::Devil expected;
  } const cases[] = {
      {"cards: roll 79 of 80", 1, {79}, EventRules::Devil::CardPowerUp},
      {"a level: 80, then 14 of 15", 1, {80, 14}, EventRules::Devil::LevelUp},
      {"at the top level the level is no gift", 99, {80, 14}, EventRules::Devil::NoEffect},
      {"the curse: 80, then 15", 1, {80, 15}, EventRules::Devil::Curse},
  };
  // The first roll is held against 80 for the cards; only if it fails does a second one, against
  // 15, choose between a level and the curse. At level 99 a second roll that wins gives NoEffect,
  // not the curse.
  for (const auto& c : cases) {
    Player().playerLv = c.lv;
    Player().playerExp = 0;
    // Poison goes on and the curse comes off before each roll, so both checks below show what this
    // outcome did.
    Player().SetPoison(true);
    Player().SetCurse(false);
    Script(c.draws);
    EXPECT_EQ(EventRules::RollDevil(Player(), 80, 15), c.expected) << c.what;
    const bool leveled = c.expected == EventRules::Devil::LevelUp;
    EXPECT_EQ(Player().playerLv, c.lv + (leveled ? 1 : 0)) << c.what;
    EXPECT_EQ(Player().isPoison, !leveled) << c.what << ": a level cures every status";
    // The curse is the last case on purpose for the check after the loop, which needs a player who
    // is still cursed.
    EXPECT_EQ(Player().isCurse, c.expected == EventRules::Devil::Curse) << c.what;
  }
  // The statue's curse is not one taken in a battle: the battle's end does not lift it.
  EXPECT_FALSE(Player().IsCursedInThisBattle());
}

TEST_F(EventRulesTest, TheGoddessCuresOnHerRollAndOtherwiseFights) {
  Player().SetPoison(true);
  // The failing roll comes first: the poison it leaves in place is what the second prayer cures.
  Script({50});
  EXPECT_FALSE(EventRules::Pray(Player(), 50));
  EXPECT_TRUE(Player().isPoison);
  Script({49});
  EXPECT_TRUE(EventRules::Pray(Player(), 50));
  EXPECT_FALSE(Player().isPoison);
}

TEST(EventRulesShrineTest, ThePowerBlessingRaisesOneToFourLevels) {
  struct Case {
    int r, levels;
  } const cases[] = {{0, 1}, {49, 1}, {50, 2}, {84, 2}, {85, 3}, {94, 3}, {95, 4}, {99, 4}};
  // One level comes on 50 of the 100 rolls, two on 35, three on 10 and four on 5.
  for (const auto& c : cases) EXPECT_EQ(EventRules::ShrinePowerLevels(c.r), c.levels) << "r = " << c.r;
}

// ---- the rope ---------------------------------------------------------------------------------------

TEST(RopeRulesTest, APullBringsTheWallTheRocksOrAChest) {
  struct Case {
    int r;
    RopeRules::Pull expected;
  } const cases[] = {{0, RopeRules::Pull::MagicWall}, {39, RopeRules::Pull::MagicWall}, {40, RopeRules::Pull::RockFall},
                     {79, RopeRules::Pull::RockFall}, {80, RopeRules::Pull::Treasure},  {99, RopeRules::Pull::Treasure}};
  // The two 40s are the shares of the wall and the rocks: 0 to 39 and 40 to 79. The chest has no
  // share of its own and takes the rest.
  for (const auto& c : cases) EXPECT_EQ(RopeRules::PickPull(c.r, 40, 40), c.expected) << "r = " << c.r;
}

TEST(RopeRulesTest, EachCardLevelTakesAFifthOfTheDamageAndLevelFiveAllOfIt) {
  struct Case {
    int cardLv, damage;
  } const cases[] = {{0, 150}, {1, 120}, {2, 90}, {3, 60}, {4, 30}, {5, 0}};
  // The full damage is 50 times the second argument, here 150, and each card level takes off 30.
  for (const auto& c : cases) EXPECT_EQ(RopeRules::GetDamage(c.cardLv, 3), c.damage) << "card level " << c.cardLv;
  // 7 x 50 = 350, less a fifth (70), is 280.
  EXPECT_EQ(RopeRules::GetDamage(1, 7), 280);
}

TEST(RopeRulesTest, TheChanceIsTheParameterPlusTheTruncatedPowerTimesTenAtMostAHundred) {
  CardStatus card;
  card.CardID = 13;
  struct Case {
    float power;
    int param, percent;
  } const cases[] = {{1.0f, 12, 22}, {1.9f, 12, 22}, {2.5f, 12, 32}, {3.2f, 69, 99}, {3.2f, 71, 100}};
  // The power loses its decimals before the multiplication: 1.9 counts as 1 and gives 10 + 12 =
  // 22, not 31. With 3.2 and 71 the sum is 101, which is cut to 100.
  for (const auto& c : cases) {
    card.CardPower = c.power;
    EXPECT_EQ(RopeRules::GetPercentClear(&card, c.param), c.percent) << "power " << c.power << " param " << c.param;
  }
  EXPECT_EQ(RopeRules::GetPercentClear(nullptr, 90), 0) << "without a fitting card there is no chance";
}

TEST(RopeRulesTest, APlayedCardStopsTheTrapOnItsRollOrWhenNothingIsLeftToHurt) {
  struct Case {
    int damage, percent;
    std::vector<int> draws;
    int taken;
  } const cases[] = {{120, 30, {29}, 0}, {120, 30, {30}, 120}, {0, 0, {99}, 0}, {150, 0, {0}, 150}};
  // The trap is stopped when the roll is below the chance: 29 of 30 stops it, 30 does not, and
  // with a chance of 0 not even a roll of 0 helps. Damage of 0 stays 0 whatever the roll.
  for (const auto& c : cases) {
    Script(c.draws);
    EXPECT_EQ(RopeRules::RollTrapDamage(c.damage, c.percent), c.taken);
  }
  // This test has no fixture to restore the random source, so it does so itself; otherwise the
  // next test would draw from the used-up queue.
  engine::Random::Install(std::make_unique<engine::SeededRandom>());
}

}  // namespace
