/*
 * Checks EquipManager's rules on totals, evasion, resistances, attribute power, bag and storage
 * limits, previews and treasure draws. A test typically loads slots and bag as text with
 * LoadLists, calls the manager and compares the outcome, often as text again through SlotText and
 * BagText. A piece reads id:plus:unidentified:quality, with quality 0 normal, 1 masterpiece, 2
 * cursed and 3 broken. LoadLists refills the one shared manager, so a reference taken before a
 * reload still serves after it. Numbers queued with random->PushInt are used up in order, so the
 * pushes must follow the order of the draws.
 */
#include <gtest/gtest.h>

#include <string>

#include "EquipFixture.h"
#include "LogCapture.h"

namespace {

// Declared in slot order, the order in which the saved slot list names its ten places.
constexpr auto W = EquipManager::EquipType::Weapon;
constexpr auto S = EquipManager::EquipType::Shield;
constexpr auto A1 = EquipManager::EquipType::Accessory1;
constexpr auto A2 = EquipManager::EquipType::Accessory2;
constexpr auto A3 = EquipManager::EquipType::Accessory3;
constexpr auto H = EquipManager::EquipType::Helm;
constexpr auto B = EquipManager::EquipType::Armor;
constexpr auto M = EquipManager::EquipType::Mantle;
constexpr auto G = EquipManager::EquipType::Gloves;
constexpr auto F = EquipManager::EquipType::Shoes;
using MonsterAttr = Entity_MonsterData::Param::AttrType;

class EquipManagerTest : public EquipFixture {};

TEST_F(EquipManagerTest, TotalsSumTheEquippedPiecesAndTheAccessoriesAlone) {
  // Sword +2 (Atk 12), shield (6/2, block 4.7), helm (3/1), armour masterpiece (10/2), gloves (2/0),
  // shoes (2/0, AGI +3), mantle (1/4); accessories: amulet (Mag 1, DefMag 2, VIT +2), pendant (Atk 2,
  // 1/1, INT +2.9), charm (AGI -2).
  EquipManager& m =
      LoadLists(Slots({{W, "101:2:0:0"}, {S, "110"}, {A1, "131"}, {A2, "132"}, {A3, "133"}, {H, "120"},
                       {B, "121:0:0:1"}, {M, "124"}, {G, "122"}, {F, "123"}}),
                "");
  // The flag narrows a total to the three accessory slots: 14 is the sword's 12 plus the pendant's
  // 2, and with true just the pendant's 2 is left.
  EXPECT_EQ(m.GetTotalPhysicalAtk(false), 14);
  EXPECT_EQ(m.GetTotalPhysicalAtk(true), 2);
  EXPECT_EQ(m.GetTotalMagicalAtk(false), 1);
  EXPECT_EQ(m.GetTotalMagicalAtk(true), 1);
  // Terms in slot order: shield, pendant, helm, armour, mantle, gloves, shoes, 25 in all. The
  // sword, amulet and charm add nothing.
  EXPECT_EQ(m.GetTotalPhysicalDef(false), 6 + 1 + 3 + 10 + 1 + 2 + 2);
  EXPECT_EQ(m.GetTotalPhysicalDef(true), 1);
  EXPECT_EQ(m.GetTotalMagicalDef(false), 2 + 2 + 1 + 1 + 2 + 4);
  EXPECT_EQ(m.GetTotalMagicalDef(true), 3);
  EXPECT_EQ(m.GetTotalVit(), 2);
  EXPECT_EQ(m.GetTotalInt(), 2) << "each bonus truncated";
  EXPECT_EQ(m.GetTotalAgi(), 1) << "the sum may include a negative bonus: 3 - 2";
  EXPECT_EQ(m.GetTotalStr(), 0);
  EXPECT_FLOAT_EQ(m.GetTotalEquipWeight(), 3.0f + 3.0f + 0.2f + 0.2f + 0.5f + 2.0f + 7.0f + 1.0f + 1.0f + 1.0f);
  // Leaves out the named slot, so the armour's 7.0 comes off the 18.9 carried.
  EXPECT_FLOAT_EQ(m.GetTotalOtherSlotWeight(B), m.GetTotalEquipWeight() - 7.0f);
  EXPECT_FLOAT_EQ(m.GetTotalWeaponShieldEquip(), 6.0f);
  EXPECT_EQ(m.GetEquippedItemPhysicalAtk(), 12);
  // The block value 4.7 is cut to 4, not rounded to 5.
  EXPECT_EQ(m.GetEquippedItemPhysicalBlock(), 4);
  EXPECT_EQ(m.GetEquippedItemPhysicalDefence(B), 10);
  EXPECT_EQ(m.GetEquippedItemPhysicalDefence(S), 0) << "a shield's defence is not armour";
  EXPECT_EQ(m.GetEquippedItemMagicalDefence(A1), 2);
  EXPECT_EQ(m.GetWeaponHitRate(), 90);
  EXPECT_EQ(m.GetSkillWeaponType(), Entity_EquipData::Param::Type::Sword);

  // The player's parameters carry the bonuses, and VIT the maximum HP.
  PlayerData& player = Player(10, 10);
  // Base VIT 10 plus the amulet's 2. The maximum HP is worked out from this raised value, so
  // changing gear moves it.
  EXPECT_EQ(player.PlayerVit(), 12);
  EXPECT_EQ(player.PlayerInt(), 6 + 2);
  EXPECT_EQ(player.PlayerMaxHp(), 120);
}

// With the weapon slot empty, attack is read from the shield slot, but hit rate and skill type
// don't follow it: they fall back to 50 and Knuckle even with a dagger in the off hand.
TEST_F(EquipManagerTest, WithoutAWeaponTheOffHandCountsAndTheDefaultsApply) {
  EquipManager& m = LoadLists(Slots({{S, "105:1:0:0"}}), "");
  EXPECT_EQ(m.GetEquippedItemPhysicalAtk(), 6) << "the off-hand dagger +1";
  EXPECT_EQ(m.GetEquippedItemPhysicalBlock(), 0) << "a dagger blocks nothing";
  EXPECT_EQ(m.GetWeaponHitRate(), 50);
  EXPECT_EQ(m.GetSkillWeaponType(), Entity_EquipData::Param::Type::Knuckle);
  LoadLists(Slots({{S, "110"}}), "");
  // Piece 110 is a real shield with defence and no attack, so the fallback to the off hand yields
  // 0.
  EXPECT_EQ(m.GetEquippedItemPhysicalAtk(), 0);
}

TEST_F(EquipManagerTest, EvasionRateFromAgilityAndWeight) {
  Player(10, 10).playerAgi = 20;
  EquipManager& m = LoadLists(Slots({{B, "121"}, {F, "123"}}), "");  // 8.0 carried, AGI 20 + 3
  // The rate is (AGI - weight) / 100, here (23 - 8.0) / 100.
  EXPECT_FLOAT_EQ(m.GetAttackEvasionRate(), 0.15f);
  // A weight passed in replaces the carried 8.0, and the second argument is added to AGI: (23 + 4
  // - 2.5) / 100 = 0.245.
  EXPECT_FLOAT_EQ(m.GetAttackEvasionRate(2.5f, 4), 0.245f);
  // 23 - 40 would be negative; the rate stops at 0.
  EXPECT_FLOAT_EQ(m.GetAttackEvasionRate(40.0f, 0), 0.0f);
  // AGI 150 without weight would give 1.5. The cap of 0.99 leaves a small chance of being hit.
  EXPECT_FLOAT_EQ(EquipManager::AttackEvasionRate(150, 0.0f, 0), 0.99f);
}

// A resistance adds up the matching pieces plus the all-round mantle, and holds when the draw is
// below the sum. Poison is 30 + 20 + 25 = 75, so 74 resists and 75 does not; each pair of cases
// sits on that edge.
TEST_F(EquipManagerTest, ResistancesRollOnTheSumOfTheirPieces) {
  // Armour resists poison 30, ring poison 20, mantle everything 25, helm stone 20, bangle bleed 12.5.
  EquipManager& m = LoadLists(Slots({{A1, "130"}, {A2, "134"}, {H, "120"}, {B, "121"}, {M, "124"}}), "");
  struct Case {
    const char* what;
    // A pointer to member lets one loop ask a different resistance per row.
    bool (EquipManager::*resist)() const;
    int draw;
    bool resisted;
  };
  const Case cases[] = {
      {"poison 75", &EquipManager::IsResistPoison, 74, true},
      {"poison 75", &EquipManager::IsResistPoison, 75, false},
      {"stone 45", &EquipManager::IsResistStone, 44, true},
      {"stone 45", &EquipManager::IsResistStone, 45, false},
      {"curse 25 from the all-round mantle", &EquipManager::IsResistCurse, 24, true},
      {"paralysis 25", &EquipManager::IsResistPalysis, 25, false},
      {"bleed 37.5: a draw in [0, 1000)", &EquipManager::IsResistBleed, 374, true},
      {"bleed 37.5", &EquipManager::IsResistBleed, 375, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " draw " << c.draw);
    random->PushInt(c.draw);
    EXPECT_EQ((m.*c.resist)(), c.resisted);
    EXPECT_EQ(random->PendingInts(), 0u) << "one draw per question";
  }
  LoadLists(Slots({{B, "121"}}), "");
  // Would be the luckiest draw possible; it must stay in the queue, because a sum of 0 answers
  // before the dice are touched.
  random->PushInt(0);
  EXPECT_FALSE(m.IsResistCurse()) << "no piece resists: no chance at all";
  EXPECT_EQ(random->PendingInts(), 1u) << "and no draw";
}

// Sums above 100 are allowed, and three copies of the same ring each count. Even 99, the highest
// draw, is below 115.
TEST_F(EquipManagerTest, ResistanceSumsOfAHundredAlwaysHold) {
  EquipManager& m = LoadLists(Slots({{B, "121"}, {M, "124"}, {A1, "130"}, {A2, "130"}, {A3, "130"}}), "");
  random->PushInt(99);
  EXPECT_TRUE(m.IsResistPoison()) << "30 + 25 + 3 x 20 = 115";
}

TEST_F(EquipManagerTest, AttributePowerCountsTheWeaponAndTheMatchingPieces) {
  // Fire rod (equipment fire = 3, the monsters' fire = 2), fire mantle, fire amulet; the star blade is dragon.
  EquipManager& m = LoadLists(Slots({{W, "107"}, {A1, "131"}, {M, "124"}, {B, "121"}}), "");
  // The first factor is for the weapon's element matching, the second is added for each worn piece
  // of that element: mantle and amulet give 1.9. The armour has no fire and adds nothing.
  EXPECT_FLOAT_EQ(m.GetAttributePower(MonsterAttr::Fire, 1.3f, 0.3f), 1.3f + 0.3f + 0.3f);
  // The rod's stored 3 must be translated before comparing. Matched as a raw number it would
  // wrongly hit the monsters' light.
  EXPECT_FLOAT_EQ(m.GetAttributePower(MonsterAttr::Light, 1.3f, 0.3f), 1.0f) << "3 is light among monsters";
  EXPECT_FLOAT_EQ(m.GetAttributePower(MonsterAttr::None, 1.3f, 0.3f), 1.0f);
  EXPECT_FLOAT_EQ(m.GetCurrentAttributePower(1.3f, 0.3f), 1.3f + 0.3f + 0.3f)
      << "the weapon's own element, read in the monsters' numbering";

  LoadLists(Slots({{W, "101"}, {A1, "131"}, {M, "124"}}), "");
  EXPECT_FLOAT_EQ(m.GetAttributePower(MonsterAttr::Fire, 1.3f, 0.3f), 1.0f) << "a plain weapon: armour alone adds nothing";
  EXPECT_FLOAT_EQ(m.GetCurrentAttributePower(1.3f, 0.3f), 1.0f);
  // Dragon weapon with no matching armour: the weapon's factor stands alone.
  LoadLists(Slots({{W, "140"}}), "");
  EXPECT_FLOAT_EQ(m.GetCurrentAttributePower(1.3f, 0.3f), 1.3f);
  // With no weapon there is no element to read, so the neutral factor 1.0 comes back.
  LoadLists(Slots({}), "");
  EXPECT_FLOAT_EQ(m.GetCurrentAttributePower(1.3f, 0.3f), 1.0f);
}

TEST_F(EquipManagerTest, TheBagHoldsTenAndAPieceNeverLeavesASlotIntoAFullBag) {
  EquipManager& m = LoadLists(Slots({{B, "121"}, {S, "110"}}), "");
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(m.AddItem(Piece(122))) << i;
  EXPECT_FALSE(m.AddItem(Piece(123)));
  EXPECT_EQ(m.ListItem().size(), 10u);
  EXPECT_EQ(m.GetCountEmptySlot(), 0);
  // Taking a piece off needs a free bag place, and the ten gloves fill the bag.
  EXPECT_FALSE(m.isRemoveEquip(B));
  // The second argument asks to keep the piece in the bag, the third forces the removal. Keeping
  // wins over forcing: without room the call returns nothing and the slot is unchanged.
  EXPECT_FALSE(m.RemoveEquipSlotItem(B, true, false).has_value());
  EXPECT_FALSE(m.RemoveEquipSlotItem(B, true, true).has_value()) << "forced into a full bag: the piece stays on";
  EXPECT_FALSE(m.isEmptyEquipSlot(B));
  const auto dropped = m.RemoveEquipSlotItem(B, false, true);  // forced, not kept: thrown away
  ASSERT_TRUE(dropped.has_value());
  EXPECT_EQ(dropped->equipId, 121);
  EXPECT_TRUE(m.isEmptyEquipSlot(B));

  // Frees one place, which the shield then takes at the end of the bag, index 9.
  m.DropItem(0);
  EXPECT_TRUE(m.isRemoveEquip(S));
  EXPECT_TRUE(m.RemoveEquipSlotItem(S, true, false).has_value());
  EXPECT_EQ(m.ListItem().back().equipId, 110);
  // Replacing with nothing erases the entry instead of leaving a gap, so the size falls to 9.
  m.ReplaceItem(9, std::nullopt);
  EXPECT_EQ(m.ListItem().size(), 9u);
  m.ReplaceItem(0, Piece(141));
  EXPECT_EQ(m.ListItem()[0].equipId, 141);
  LogCapture log;
  m.DropItem(42);
  EXPECT_TRUE(log.HasError("DropItem: invalid index = 42"));
  EXPECT_EQ(m.ListItem().size(), 9u);
}

TEST_F(EquipManagerTest, BagServicesCountIdentifyReleaseAndReward) {
  EquipManager& m = LoadLists(Slots({{B, "121:0:0:2"}, {H, "120:0:1:2"}}),
                              List({"101:0:1:2", "101", "101:0:0:2", "122:0:1:0", "101"}));
  EXPECT_EQ(m.GetCountEquipItem(101), 4);
  // Counts the bag alone, the first sword and the gloves; the unidentified helm being worn is not
  // included.
  EXPECT_EQ(m.GetCountUnknownItem(), 2);
  EXPECT_EQ(m.GetCountCursedItem(), 2) << "identified cursed pieces: the armour and the third sword";
  // Lifts curses in slots and bag, but from identified pieces only. The unidentified helm and
  // first sword keep theirs, so a hidden curse isn't given away.
  m.ReleaseCurseAllItem();
  EXPECT_EQ(SlotText(m), Slots({{B, "121"}, {H, "120:0:1:2"}}));
  EXPECT_EQ(BagText(m), List({"101:0:1:2", "101", "101", "122:0:1:0", "101"}));
  m.IdentifyAllItem();
  EXPECT_EQ(m.GetCountUnknownItem(), 0);
  // The first sword now shows its curse. The worn helm was not identified, or the count would be
  // 2.
  EXPECT_EQ(m.GetCountCursedItem(), 1) << "identified now, still cursed";
  m.RemoveEquipItemCount(101, 2);  // the first two
  EXPECT_EQ(BagText(m), List({"101", "122", "101"}));
  // Asking for more than the bag holds removes the two that are left and stops.
  m.RemoveEquipItemCount(101, 5);
  EXPECT_EQ(BagText(m), List({"122"}));
  EXPECT_TRUE(m.AddRewardItem(141));
  EXPECT_EQ(BagText(m), List({"122", "141"}));
  LogCapture log;
  EXPECT_FALSE(m.AddRewardItem(999));
  EXPECT_TRUE(log.HasError("AddRewardItem: invalid equipId = 999"));
}

TEST_F(EquipManagerTest, StorageHoldsTwentyAPageAndTakingOutNeedsABagPlace) {
  PlayerData& player = Player();
  EquipManager& m = LoadLists(Slots({}), "");
  {
    LogCapture log;
    // Capacity is 20 places per page, so a player with no pages can store nothing.
    EXPECT_FALSE(m.IsCanStoreItem()) << "no pages yet";
    EXPECT_FALSE(m.AddStore(Piece(101)));
    EXPECT_TRUE(log.HasError("AddStore: Storage is full!"));
  }
  player.SetStoragePageNum(1);
  // The plus value doubles as a serial number, so a piece can be recognised when it is taken out.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(m.AddStore(Piece(101, i))) << i;
  EXPECT_FALSE(m.AddStore(Piece(102)));
  player.SetStoragePageNum(2);
  EXPECT_TRUE(m.AddStore(Piece(102)));
  EXPECT_EQ(m.StorageCapacity(), 40);

  // Index 3 held the piece with plus 3, which is the one that must reach the bag.
  EXPECT_TRUE(m.RemoveFromStorage(3));
  EXPECT_EQ(BagText(m), "101:3:0:0");
  EXPECT_EQ(m.ListStorage().size(), 20u);
  // Brings the bag to ten together with the sword just taken out.
  for (int i = 0; i < 9; ++i) m.AddItem(Piece(122));
  EXPECT_FALSE(m.RemoveFromStorage(0)) << "a full bag: the piece stays stored";
  EXPECT_EQ(m.ListStorage().size(), 20u);
  EXPECT_FALSE(m.RemoveFromStorage(20));
}

TEST_F(EquipManagerTest, TheEvasionPreviewPutsAPieceInForAMomentAndNeverSavesIt) {
  Player().playerAgi = 20;
  EquipManager& m = LoadLists(Slots({{B, "121"}, {A1, "130"}, {A2, "130"}, {A3, "130"}}), "");
  m.ReplaceTempEquipItem(Piece(141));  // 5.0 instead of 7.0
  // The previewed 5.0 replaces the armour's 7.0, and the three rings weigh 0.3 together.
  EXPECT_FLOAT_EQ(m.GetAttackEvasionRate(), (20.0f - 5.3f) / 100.0f);
  // Saved on purpose while the preview is in place: the restart below must find armour 121, not
  // 141.
  m.Save(true);
  m.RestoreTempEquipItem();
  EXPECT_EQ(SlotText(m), Slots({{B, "121"}, {A1, "130"}, {A2, "130"}, {A3, "130"}}));
  m.ReplaceTempEquipItem(Piece(133));  // all accessory slots full: the third one is compared
  EXPECT_EQ(m.GetEquipSlotItem(A3)->equipId, 133);
  m.RestoreTempEquipItem();
  m.ReplaceTempEquipItem(Piece(101));  // a weapon is never previewed this way
  EXPECT_TRUE(m.isEmptyEquipSlot(W));
  Restart();
  EXPECT_EQ(SlotText(EquipManager::GetInstance()), Slots({{B, "121"}, {A1, "130"}, {A2, "130"}, {A3, "130"}}));
}

TEST_F(EquipManagerTest, ChangingASlotDuringAPreviewActsOnTheRealPieces) {
  // A preview left in place must neither become a real piece (a copy of a bag piece) nor cost the slot's own.
  EquipManager& m = LoadLists(Slots({{B, "121:1:0:0"}}), List({"141", "120"}));
  // The previewed piece stays in the bag as well, so keeping it in the slot would duplicate it.
  m.ReplaceTempEquipItem(m.ListItem()[0]);
  // Max names no slot; the helm goes to the slot of its own kind. The preview is undone first,
  // which is why armour 121 is back.
  ASSERT_TRUE(m.EquipItem(1, EquipType::Max));
  EXPECT_EQ(SlotText(m), Slots({{B, "121:1:0:0"}, {H, "120"}}));
  EXPECT_EQ(BagText(m), List({"141"}));

  m.ReplaceTempEquipItem(m.ListItem()[0]);
  // Must take off the real armour with its +1, not the previewed 141.
  const auto removed = m.RemoveEquipSlotItem(B, true, false);
  ASSERT_TRUE(removed.has_value());
  EXPECT_EQ(removed->SavedForm(), "121:1:0:0");
  EXPECT_EQ(SlotText(m), Slots({{H, "120"}}));
  EXPECT_EQ(BagText(m), List({"141", "121:1:0:0"}));
}

TEST_F(EquipManagerTest, TreasureListsFollowTheRarityListInTableOrder) {
  auto ids = [](const std::vector<const EquipManager::Record*>& list) {
    std::string out;
    for (const auto* r : list) out += (out.empty() ? "" : ",") + std::to_string(r->Id);
    return out;
  };
  EXPECT_EQ(ids(EquipManager::CreateTreasureItemListByRareLv("3")), "133,134,150");
  // A rarity listed twice enters each of its records twice, which doubles their chance in an even
  // draw.
  EXPECT_EQ(ids(EquipManager::CreateTreasureItemListByRareLv("3,3")), "133,133,134,134,150,150");
  // Output follows the record table, not the order of the rarity list.
  EXPECT_EQ(ids(EquipManager::CreateTreasureItemListByRareLv("2,10")), "103,104,111,131,132,140");
  EXPECT_EQ(ids(EquipManager::CreateTreasureItemListByRareLv("")), ids(EquipManager::CreateTreasureItemListByRareLv("1")));
  EXPECT_EQ(ids(EquipManager::CreateTreasureItemListByRareLv("7")), "");
  // Floors are counted from 0 by the callers: floor 0 is the table's floor 1, whose list is "1".
  EXPECT_EQ(ids(EquipManager::CreateTreasureItemList(1, 0)).substr(0, 11), "101,102,105");
  EXPECT_EQ(EquipManager::GetCrystalTreasureBoxRareLv(1, 0), 1);
  EXPECT_EQ(EquipManager::GetCrystalTreasureBoxRareLv(1, 1), 3);
  EXPECT_EQ(EquipManager::GetCrystalTreasureBoxRareLv(1, 2), 7);
  EXPECT_EQ(EquipManager::GetCrystalTreasureBoxRareLv(1, 3), 1) << "an empty list counts as 1";
}

TEST_F(EquipManagerTest, ChestsAndDropsDrawAFreshPieceAndRememberIt) {
  EquipManager& m = LoadLists(Slots({}), "");
  // Floor index 1 (the table's floor 2): a rare chance of 10 %, rare list "10", normal list "3,3,2".
  random->PushInt(9);   // rare roll: 9 < 10
  random->PushInt(0);   // the only record of rarity 10
  random->PushInt(2);   // quality roll: a star stays normal anyway
  const EquipItemInfo* rare = m.ShowEquip(1, 1);
  ASSERT_NE(rare, nullptr);
  EXPECT_EQ(rare->SavedForm(), "140:0:0:0");
  random->PushInt(10);  // not rare
  // Index 5 is the first copy of 133.
  random->PushInt(5);   // "3,3,2" lists 103 104 111 131 132 133 133 134 134 150 150: index 5 is 133
  random->PushInt(7);   // cursed
  const EquipItemInfo* chest = m.ShowEquip(1, 1);
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->SavedForm(), "133:0:1:2") << "unidentified and cursed";
  EXPECT_TRUE(m.GetItem());
  EXPECT_EQ(BagText(m), "133:0:1:2");
  ASSERT_TRUE(m.LastDrawn().has_value());
  // Changes the bag's piece to show that the remembered draw is a separate object.
  m.GetEquipDataBySlotIndex(0)->plusAtk = 5;
  EXPECT_EQ(m.LastDrawn()->plusAtk, 0) << "the bag holds its own copy";

  // A crystal box makes no rare roll: just the index and the quality are drawn.
  random->PushInt(0);
  random->PushInt(19);
  const EquipItemInfo* crystal = m.ShowCrystalTreasureBoxItem(1, 0);  // list "2"
  ASSERT_NE(crystal, nullptr);
  EXPECT_EQ(crystal->SavedForm(), "103:0:0:1") << "identified, masterpiece at 19";

  // The record is given by id, so quality is the single draw; 60 is normal.
  random->PushInt(60);
  const EquipItemInfo* drop = m.ShowItemForBattleEnd(121);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->SavedForm(), "121:0:1:0");

  LogCapture log;
  EXPECT_EQ(m.ShowEquip(1, 2), nullptr) << "no record of rarity 7";
  EXPECT_TRUE(log.HasError("ShowEquip: no equipment of the listed rarities"));
  // A failed draw also clears the piece remembered from before, so GetItem can't hand out the old
  // one.
  EXPECT_FALSE(m.LastDrawn().has_value());
  EXPECT_FALSE(m.GetItem());
  EXPECT_EQ(m.ShowCrystalTreasureBoxItem(1, 2), nullptr);
  EXPECT_EQ(m.ShowItemForBattleEnd(999), nullptr);
}

TEST_F(EquipManagerTest, TheMerchantOffersDistinctRecords) {
  // Floor 2's list "3,3,2" holds 11 entries of 8 records.
  for (int draw : {5, 5, 0, 0, 0}) random->PushInt(draw);
  EXPECT_EQ(EquipManager::GetEquipIdListForMerchant(1, 1), "133,134,103,104,111")
      << "every copy of a drawn record leaves the list";
  // Floor 3's list "7" names no record.
  EXPECT_EQ(EquipManager::GetEquipIdListForMerchant(1, 2), "");
}

}  // namespace
