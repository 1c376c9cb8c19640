/*
 * Checks the rules of a five-slot row of cards: dealing, merging, changing levels, saving,
 * restoring and telling kinds apart. Small helpers fill cards and rows through SetCard and read
 * the ids back, so a test can state a row as plain numbers. The ids run by kind and level: 11 to
 * 15 are physical, 16 to 20 magical and 21 to 25 skill cards, and 0 is an empty slot.
 */
#include <gtest/gtest.h>

#include <array>

#include "BattleFixture.h"
#include "game/battle/CardRow.h"

namespace {

using Effect = CardStatus::Effect;

// Goes through slot 0 of a throwaway row so that SetCard fills in the card's data; the copy
// returned outlives that row. Id 0 gives an empty card.
CardStatus Card(int id, bool special = false) {
  CardRow row;
  row.SetCard(0, id, special);
  return row.cards[0];
}

// Compares ids only, so a test that cares about IsSpecial has to check it separately.
std::array<int, 5> Ids(const CardRow& row) {
  std::array<int, 5> ids{};
  for (int i = 0; i < 5; ++i) ids[static_cast<std::size_t>(i)] = row.cards[static_cast<std::size_t>(i)].CardID;
  return ids;
}

// Every card starts as a normal one; a test that needs a special card sets that slot again
// afterwards.
CardRow RowOf(std::array<int, 5> ids) {
  CardRow row;
  for (int i = 0; i < 5; ++i) row.SetCard(i, ids[static_cast<std::size_t>(i)]);
  return row;
}

using CardRowTest = BattleRulesTest;

// The six chances are walked in the order physical 1, magical 1, physical 2, magical 2, physical 3,
// magical 3; a roll past them all deals card 11.
TEST_F(CardRowTest, ADealWalksTheSixChancesInTheirOrder) {
  CardRow::Ratios ratios;
  ratios.physical = {30, 20, 10};
  ratios.magical = {20, 10, 5};
  // Both edges of each band are tried. The chances add up to the bounds 30, 50, 70, 80, 90 and 95,
  // and a roll must be below a bound to fall in its band: 49 still deals 16, 50 already deals 12.
  const std::pair<int, int> cases[] = {{0, 11},  {29, 11}, {30, 16}, {49, 16}, {50, 12}, {69, 12}, {70, 17},
                                       {79, 17}, {80, 13}, {89, 13}, {90, 18}, {94, 18}, {95, 11}, {99, 11}};
  for (const auto& [roll, id] : cases) EXPECT_EQ(CardRow::DrawCardId(ratios, roll), id) << "roll " << roll;
  EXPECT_EQ(CardRow::DrawCardId(CardRow::Ratios{}, 0), 11) << "no chances at all";
}

TEST_F(CardRowTest, ADealIntoASlotDrawsOnceOrGivesTheSpecialCard) {
  CardRow::Ratios ratios;
  ratios.physical = {0, 0, 0};
  ratios.magical = {100, 0, 0};
  CardRow row;
  // With 100 on the first magical chance, any roll from 0 to 99 deals 16. The special deals below
  // use the same ratios, so their 15, 20 and 25 can only come from the effect.
  Rolls({40});
  row.Deal(2, ratios, Effect::Dummy, *random);
  EXPECT_EQ(row.cards[2].CardID, 16);
  EXPECT_FALSE(row.cards[2].IsSpecial);
  const std::pair<Effect, int> specials[] = {{Effect::Slash, 15}, {Effect::Spell, 20}, {Effect::Skill, 25}};
  for (const auto& [effect, id] : specials) {
    row.Deal(4, ratios, effect, *random);
    EXPECT_EQ(row.cards[4].CardID, id);
    EXPECT_TRUE(row.cards[4].IsSpecial);
  }
}

// Same card below level 5 -> next level; a physical and a magical card of one level -> that level's skill.
TEST_F(CardRowTest, MergesFollowBothRules) {
  struct Case {
    // A merged id of 0 means the two cards do not merge.
    int dragged, target, merged;
  };
  // The level 5 limit belongs to the same-card rule alone: 15 onto 15 gives nothing, yet 15 and 20
  // make 25. Levels must match across kinds, so 12 and 17 (both level 2) make 22 while 12 and 18
  // do not merge. A skill card merges only with its own equal.
  const Case cases[] = {
      {11, 11, 12}, {14, 14, 15}, {15, 15, 0},  {20, 20, 0},  {25, 25, 0},  {21, 21, 22},
      {15, 20, 25}, {20, 15, 25}, {12, 18, 0},  {12, 17, 22}, {17, 12, 22}, {11, 16, 21},
      {11, 21, 0},  {16, 21, 0},  {0, 0, 0},    {11, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CardRow::MergedCardId(Card(c.dragged), Card(c.target)), c.merged) << c.dragged << " onto " << c.target;
    // IsMixable has to agree with MergedCardId for every pair, or a drop could be offered that
    // yields no card.
    EXPECT_EQ(CardRow::IsMixable(Card(c.dragged), Card(c.target)), c.merged != 0) << c.dragged << " onto " << c.target;
  }
  EXPECT_EQ(CardRow::MergedCardId(Card(15, true), Card(20)), 25) << "a special card merges like any other";
}

TEST_F(CardRowTest, LevelChangesMoveEveryCardWithinOneToFiveAndSkipEmptySlots) {
  CardRow allLow = RowOf({11, 16, 21, 11, 16});
  // The result tells whether any card changed; here all are at level 1 already.
  EXPECT_FALSE(allLow.LevelDown(1));
  EXPECT_EQ(Ids(allLow), (std::array<int, 5>{11, 16, 21, 11, 16}));

  CardRow mixed = RowOf({12, 16, 25, 0, 13});
  mixed.SetCard(2, 25, true);
  EXPECT_TRUE(mixed.LevelDown(1));
  // 16 is the lowest magical card and stays, as 15 would be a physical one. One changed card is
  // enough for a true result.
  EXPECT_EQ(Ids(mixed), (std::array<int, 5>{11, 16, 24, 0, 12}));
  EXPECT_FALSE(mixed.cards[2].IsSpecial) << "a changed card is no longer special";

  CardRow up = RowOf({14, 15, 11, 0, 19});
  EXPECT_TRUE(up.LevelUp(2));
  // Two levels up from 14 stops at 15 and 19 stops at 20; without the limit, 14 would become 16, a
  // card of another kind.
  EXPECT_EQ(Ids(up), (std::array<int, 5>{15, 15, 13, 0, 20}));
  CardRow top = RowOf({15, 20, 25, 15, 20});
  EXPECT_FALSE(top.LevelUp(1));
}

// A saved row restores what it can: only slots with an unknown id, or beyond a short list, are dealt anew.
TEST_F(CardRowTest, ASavedRowRestoresWhatItCan) {
  struct Case {
    const char* ids;
    const char* flags;
    std::array<int, 5> restored;  // 0: dealt anew
    std::array<bool, 5> special;
  };
  // An unreadable or empty entry keeps its place in the list, which is why 13 still lands in the
  // last slot after "abc" and the blank. Entries after the fifth are dropped, and a number too
  // large for an int must count as unknown, not wrap round to some id.
  const Case cases[] = {
      {"11,12", "0,0", {11, 12, 0, 0, 0}, {}},
      {"15,20,25,11,12", "1,1,0,0,1", {15, 20, 25, 11, 12}, {true, true, false, false, true}},
      {"15,20,25,11,12", "1,1,0", {15, 20, 25, 11, 12}, {}},  // flags of another length: all normal
      {"15,20", "1,1", {15, 20, 0, 0, 0}, {true, true}},
      {"11,999,abc,,13", "0,0,0,0,0", {11, 0, 0, 0, 13}, {}},
      {"11,12,13,14,15,16,17", "1,1,1,1,1,1,1", {11, 12, 13, 14, 15}, {true, true, true, true, true}},
      {"", "", {0, 0, 0, 0, 0}, {}},
      {"-12,99999999999,12", "", {0, 0, 12, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    CardRow row;
    // Restore only reports which slots need a deal; they hold 0 until the caller fills them.
    const auto deal = row.Restore(c.ids, c.flags);
    for (int i = 0; i < 5; ++i) {
      const auto s = static_cast<std::size_t>(i);
      EXPECT_EQ(deal[s], c.restored[s] == 0) << c.ids << " slot " << i;
      EXPECT_EQ(row.cards[s].CardID, c.restored[s]) << c.ids << " slot " << i;
      EXPECT_EQ(row.cards[s].IsSpecial, c.special[s]) << c.ids << " / " << c.flags << " slot " << i;
    }
  }
}

TEST_F(CardRowTest, TheSavedFormRoundTrips) {
  CardRow row = RowOf({11, 17, 23, 15, 20});
  row.SetCard(3, 15, true);
  EXPECT_EQ(row.SavedIds(), "11,17,23,15,20");
  EXPECT_EQ(row.SavedFlags(), "0,0,0,1,0");
  CardRow back;
  // An array of all false means that no slot has to be dealt anew.
  EXPECT_EQ(back.Restore(row.SavedIds(), row.SavedFlags()), (std::array<bool, 5>{}));
  EXPECT_EQ(Ids(back), Ids(row));
  EXPECT_TRUE(back.cards[3].IsSpecial);
}

TEST_F(CardRowTest, KindsComeFromTheTableAndAMissingRecordEmptiesTheSlot) {
  // 999 has no record in the table, so it ends up just like the 0 beside it, with no power left
  // over.
  const CardRow row = RowOf({11, 16, 21, 0, 999});
  EXPECT_TRUE(row.cards[0].IsPhysical());
  EXPECT_TRUE(row.cards[1].IsMagical());
  EXPECT_TRUE(row.cards[2].IsSkill());
  EXPECT_TRUE(row.cards[3].IsEmpty());
  EXPECT_TRUE(row.cards[4].IsEmpty());
  EXPECT_EQ(row.cards[4].CardPower, 0.0f);
  EXPECT_TRUE(row.IsExistMagicCard());
  EXPECT_TRUE(row.IsExistPhysicalCard());
  // Skill cards do not count as physical, although a physical card goes into their merging.
  EXPECT_FALSE(RowOf({21, 22, 0, 0, 0}).IsExistPhysicalCard());
}

TEST_F(CardRowTest, TheChestChanceIsClamped) {
  const CardStatus card = Card(13);  // power 1.9
  // 79 lies inside the range and passes unchanged; the next two calls land on the limits 0 and
  // 100.
  EXPECT_FLOAT_EQ(card.GetOpenTreasureBoxPercent(2, 10), 60.0f + 19.0f);
  EXPECT_FLOAT_EQ(card.GetOpenTreasureBoxPercent(9, 0), 0.0f);
  EXPECT_FLOAT_EQ(card.GetOpenTreasureBoxPercent(0, 99), 100.0f);
}

}  // namespace
