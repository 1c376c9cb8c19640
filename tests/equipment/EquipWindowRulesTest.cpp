/*
 * Checks the rules behind the equipment and shop windows without opening a window. Lists written
 * as text are loaded into EquipManager, then EquipComparison works out totals before and after a
 * change, ButtonsFor turns a mode, a slot kind and some facts into two button states, and the
 * price and stock functions run on plain values. The expected numbers come from the fixture table,
 * so changing a piece there changes the totals here. The storing test also restarts, to show that
 * the lists were saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "EquipFixture.h"
#include "game/equipment/EquipComparison.h"
#include "game/equipment/EquipWindowController.h"
#include "game/equipment/ShopWindowController.h"

namespace {

constexpr auto W = EquipManager::EquipType::Weapon;
constexpr auto S = EquipManager::EquipType::Shield;
constexpr auto A1 = EquipManager::EquipType::Accessory1;
constexpr auto A2 = EquipManager::EquipType::Accessory2;
constexpr auto A3 = EquipManager::EquipType::Accessory3;
constexpr auto H = EquipManager::EquipType::Helm;
using Place = EquipComparison::Place;
using Mode = EquipWindowController::Type;
using Kind = EquipWindowController::EquipSelect::Type;

class EquipWindowRulesTest : public EquipFixture {};

// What equipping a bag piece would change, and whether the hands can carry it (STR 10).
TEST_F(EquipWindowRulesTest, TheComparisonFollowsTheHandsAndTheSlotItGoesTo) {
  // The `Now` numbers are totals with the current equipment, the `After` ones totals once the
  // piece is on and whatever must make way for it is off. `excess` is the weight beyond what the
  // hands can carry and stays 0 while they can.
  struct Case {
    const char* what;
    std::string slots;
    std::string bag;
    int index;  // the bag piece compared
    EquipManager::EquipType slot;
    int atkNow, atkAfter, defNow, defAfter;
    float excess;
    bool needsBagPlace, isCanEquip;
  };
  // Ten pieces fill the bag, with the axe last at index 9. Equipping it frees one place but sends
  // both sword and shield back: 10 - 1 + 2 = 11 pieces, one too many, so that case expects
  // needsBagPlace.
  const std::string tenPieces = List({"122", "122", "122", "122", "122", "122", "122", "122", "122", "103"});
  // Weight is judged for both hands together: at STR 10 an excess of 2.0 means 12.0 in the hands,
  // and 7.0 means 17.0. The totals are worked out even when the piece cannot be equipped.
  for (const Case& c : {
           Case{"a sword into empty hands", Slots({}), List({"101"}), 0, W, 0, 10, 0, 0, 0, false, true},
           Case{"a two-handed axe takes the shield away", Slots({{W, "101"}, {S, "110"}}), List({"103"}), 0, W, 10,
                20, 6, 0, 0, false, true},
           Case{"a shield takes the two-handed axe away", Slots({{W, "103"}}), List({"110"}), 0, S, 20, 0, 0, 6, 0,
                false, true},
           Case{"a heavy sword with the shield is over STR", Slots({{S, "110"}}), List({"102"}), 0, W, 0, 12, 6, 6,
                2.0f, false, false},
           Case{"the off hand counts the weapon's weight", Slots({{W, "102"}}), List({"111"}), 0, S, 12, 12, 0, 10,
                7.0f, false, false},
           Case{"both hands full and a full bag", Slots({{W, "101"}, {S, "110"}}), tenPieces, 9, W, 10, 20, 6, 0, 0,
                true, false},
           Case{"armour replaces the worn armour", Slots({{EquipManager::EquipType::Armor, "11010"}}), List({"121"}), 0,
                EquipManager::EquipType::Armor, 0, 0, 3, 8, 0, false, true},
       }) {
    EquipManager& m = LoadLists(c.slots, c.bag);
    // No slot is passed for a bag piece; Compare picks it, and the first check below holds it to
    // that choice. The index must name a piece in the bag, since the pointer is dereferenced at
    // once.
    const EquipComparison::Result r = EquipComparison::Compare(m, *m.GetEquipDataBySlotIndex(c.index), Place::Bag);
    EXPECT_EQ(r.slot, c.slot) << c.what;
    EXPECT_EQ(r.now.atk, c.atkNow) << c.what;
    EXPECT_EQ(r.after.atk, c.atkAfter) << c.what;
    EXPECT_EQ(r.now.def, c.defNow) << c.what;
    EXPECT_EQ(r.after.def, c.defAfter) << c.what;
    EXPECT_FLOAT_EQ(r.excess, c.excess) << c.what;
    EXPECT_EQ(r.needsBagPlace, c.needsBagPlace) << c.what;
    EXPECT_EQ(r.isCanEquip, c.isCanEquip) << c.what;
  }
}

// All three accessory slots are taken, so 134 is measured against the last. Piece 132 would leave
// with its 2 attack and 134 brings none, hence 2 before and 0 after. The numbers are still given
// although isCanEquip is false.
TEST_F(EquipWindowRulesTest, AFourthAccessoryIsComparedWithTheThirdButCannotBeEquipped) {
  EquipManager& m = LoadLists(Slots({{A1, "130"}, {A2, "131"}, {A3, "132"}}), List({"134"}));
  const auto r = EquipComparison::Compare(m, *m.GetEquipDataBySlotIndex(0), Place::Bag);
  EXPECT_EQ(r.slot, A3);
  EXPECT_EQ(r.now.atk, 2);
  EXPECT_EQ(r.after.atk, 0) << "the pendant's attack leaves";
  EXPECT_FALSE(r.isCanEquip);
  EXPECT_FALSE(r.hasWeightLine);
}

// For a worn piece `now` leaves the piece out and `after` is what the player has at present. The
// shoes give 2 defence and the helm 3, hence 2 and 5.
TEST_F(EquipWindowRulesTest, AWornPieceShowsTheNumbersWithoutItAndWithIt) {
  Player().playerAgi = 10;
  EquipManager& m = LoadLists(Slots({{H, "120"}, {EquipManager::EquipType::Shoes, "123"}}), "");
  const auto helm = EquipComparison::Compare(m, *m.GetEquipSlotItem(H), Place::Equipped, H);
  EXPECT_EQ(helm.now.def, 2) << "the shoes alone";
  EXPECT_EQ(helm.after.def, 5);
  EXPECT_EQ(helm.slot, H);
  // The shoes carry AGI +3: without them 10 agility and 2.0 carried, with them 13 and 3.0.
  const auto shoes = EquipComparison::Compare(m, *m.GetEquipSlotItem(EquipManager::EquipType::Shoes), Place::Equipped,
                                              EquipManager::EquipType::Shoes);
  // Evasion here is agility less the weight carried: 10 - 2.0 = 8.0 without the shoes, 13 - 3.0 =
  // 10.0 with them.
  EXPECT_FLOAT_EQ(shoes.now.evasion, 8.0f);
  EXPECT_FLOAT_EQ(shoes.after.evasion, 10.0f);
}

TEST_F(EquipWindowRulesTest, TheEvasionPreviewCountsTheWeightAndAgilityOfTheChange) {
  Player().playerAgi = 8;
  EquipManager& m = LoadLists(Slots({}), List({"121", "123"}));
  // Comparing does not put the armour on. The shoes below start again from empty slots, 8 + 3 -
  // 1.0 = 10.0, and the armour's 7.0 plays no part.
  const auto armour = EquipComparison::Compare(m, *m.GetEquipDataBySlotIndex(0), Place::Bag);
  EXPECT_FLOAT_EQ(armour.now.evasion, 8.0f);
  EXPECT_FLOAT_EQ(armour.after.evasion, 1.0f) << "7.0 carried";
  const auto shoes = EquipComparison::Compare(m, *m.GetEquipDataBySlotIndex(1), Place::Bag);
  EXPECT_FLOAT_EQ(shoes.after.evasion, 10.0f) << "AGI +3, 1.0 carried";
}

TEST_F(EquipWindowRulesTest, TheButtonsFollowTheModeAndTheSlot) {
  using F = EquipWindowController::Facts;
  struct Case {
    const char* what;
    Mode mode;
    Kind kind;
    F facts;
    bool primary, secondary;
  };
  // The other facts are copies of `piece` with one more flag raised, so a case turns on a single
  // fact. `tutorial` is copied from `equipable` and therefore carries three flags.
  F piece;
  piece.hasPiece = true;
  F removable = piece;
  removable.canRemove = true;
  F equipable = piece;
  equipable.canEquip = true;
  F affordable = piece;
  affordable.canAfford = true;
  F cursed = piece;
  cursed.isCursed = true;
  F raisable = piece;
  raisable.canPowerUp = true;
  F tutorial = equipable;
  tutorial.isInTutorial = true;
  for (const Case& c : {
           Case{"an empty equip slot", Mode::Normal, Kind::EquipSlot, F{}, false, false},
           Case{"a worn piece with a bag place", Mode::Normal, Kind::EquipSlot, removable, true, true},
           Case{"a worn piece and a full bag", Mode::Normal, Kind::EquipSlot, piece, false, true},
           Case{"a bag piece the hands can carry", Mode::Normal, Kind::ItemSlot, equipable, true, true},
           Case{"a bag piece too heavy", Mode::Normal, Kind::ItemSlot, piece, false, true},
           Case{"selling sells anything, a worn cursed piece too", Mode::Shop, Kind::EquipSlot, cursed, true, true},
           Case{"the blacksmith without stones or past the limit", Mode::Blacksmith, Kind::ItemSlot, piece, false, true},
           Case{"the blacksmith with both", Mode::Blacksmith, Kind::EquipSlot, raisable, true, true},
           Case{"a shop piece the gold pays", Mode::Buy, Kind::ShopItemSlot, affordable, true, true},
           Case{"a shop piece too dear", Mode::Buy, Kind::ShopItemSlot, piece, false, true},
           Case{"storing a cursed piece", Mode::Store, Kind::ItemSlot, cursed, false, true},
           Case{"storing a plain piece", Mode::Store, Kind::EquipSlot, piece, true, true},
           Case{"taking out", Mode::TakeOut, Kind::StorageSlot, piece, true, true},
           Case{"the battle tutorial keeps the secondary off", Mode::Normal, Kind::ItemSlot, tutorial, true, false},
       }) {
    // The answer depends on the three arguments alone, so no window or player has to be prepared.
    // In Normal mode the primary button follows canRemove for a worn piece and canEquip for a bag
    // piece.
    const auto [primary, secondary] = EquipWindowController::ButtonsFor(c.mode, c.kind, c.facts);
    EXPECT_EQ(primary, c.primary) << c.what;
    EXPECT_EQ(secondary, c.secondary) << c.what;
  }
}

TEST_F(EquipWindowRulesTest, PricesOfTheShopsAndTheBlacksmith) {
  Entity_EquipData::Param record;
  using Area = ShopWindowController::AreaType;
  struct Case {
    int price;
    Area area;
    bool half;
    int expected;
  };
  // The dungeon asks one and a half times the price and drops the fraction: 15 gives 22.5, so 22.
  // The half flag counts in town, where 15 gives 7, but not in the dungeon, where 2400 still costs
  // 3600 and not 1800.
  for (const Case& c : {Case{15, Area::Dungeon, false, 22}, Case{15, Area::Town, true, 7}, Case{15, Area::Town, false, 15},
                        Case{25, Area::Dungeon, false, 37}, Case{2400, Area::Dungeon, true, 3600},
                        Case{0, Area::Dungeon, false, 0}}) {
    record.Price = c.price;
    EXPECT_EQ(ShopWindowController::GetItemPrice(record, c.area, c.half), c.expected) << c.price;
  }
  record.Price = 150;
  EXPECT_EQ(record.SellPrice(), 30) << "a fifth of the price";
  const EquipItemInfo axe = Piece(103);  // rarity 2
  const EquipItemInfo star = Piece(141);  // rarity 12
  // With a second argument of 1 the cost in stones equals the rarity, and a null piece costs 0
  // instead of being read.
  EXPECT_EQ(EquipWindowController::GetPriceBlackSmith(&axe, 1), 2);
  EXPECT_EQ(EquipWindowController::GetPriceBlackSmith(&star, 1), 12);
  EXPECT_EQ(EquipWindowController::GetPriceBlackSmith(nullptr, 1), 0);
}

TEST_F(EquipWindowRulesTest, TheRandomStockIsDistinctAndOrderedByPrice) {
  // Rarity 2 in the fixture: 103 (300), 104 (100), 111 (300), 131 (300), 132 (300).
  for (int draw : {1, 0, 2}) random->PushInt(draw);  // 104, then 103 of the four left, then 132 of three
  // A drawn id leaves the candidates, so it cannot come twice. The result is then put in price
  // order: 104 costs 100 and goes first, the other two cost 300 each.
  EXPECT_EQ(ShopWindowController::GetRandomEquipItemList(2, 2, 3), "104,103,132");
  // The result is text, so size() counts characters: five ids of 3 digits and 4 commas make 19.
  // The order is left open here.
  EXPECT_EQ(ShopWindowController::GetRandomEquipItemList(2, 2, 10).size(), std::string("103,104,111,131,132").size())
      << "only five to draw from";
  EXPECT_EQ(ShopWindowController::GetRandomEquipItemList(20, 30, 10), "");
}

TEST_F(EquipWindowRulesTest, StoringMovesAPieceWithOneSaveAndOnlyWhileThereIsRoom) {
  PlayerData::GetInstance().storagePageNum = 1;
  EquipManager& m = LoadLists(Slots({{H, "120"}}), List({"101", "110"}));
  // Index 1 is the shield 110. It enters the storage first and the helm from its slot follows,
  // which fixes the order expected below.
  EXPECT_TRUE(m.AddStoreFromBag(1));
  EXPECT_TRUE(m.AddStoreFromSlot(H));
  EXPECT_EQ(EquipManager::GetStringEquipItemInfoList(m.ListStorage()), List({"110", "120"}));
  EXPECT_EQ(BagText(m), List({"101"}));
  EXPECT_EQ(m.GetEquipSlotItem(H), nullptr);
  EXPECT_FALSE(m.AddStoreFromBag(5));
  EXPECT_FALSE(m.AddStoreFromSlot(W)) << "nothing worn there";
  // From here the lists come from what was saved. A moved piece has to turn up in the storage and
  // no longer in the bag.
  Restart();
  EquipManager& again = EquipManager::GetInstance();
  EXPECT_EQ(EquipManager::GetStringEquipItemInfoList(again.ListStorage()), List({"110", "120"}));
  EXPECT_EQ(BagText(again), List({"101"}));

  // Without a rented page there is no room, although two pieces already lie in the storage. The
  // refused sword must stay in the bag.
  PlayerData::GetInstance().storagePageNum = 0;
  EXPECT_FALSE(again.AddStoreFromBag(0)) << "no rented shelf";
  EXPECT_EQ(BagText(again), List({"101"}));
}

}  // namespace
