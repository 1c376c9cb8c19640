/*
 * Checks what happens when a piece moves from the bag to a slot: where it goes, what it pushes
 * out, when the move is refused, and whether the total weight would be too much. Each table row
 * loads slots and bag from text, makes one call and compares the result as text again, so order in
 * the bag counts as well. The player's strength is set anew for each row because the hand rules
 * rest on it. Dialogs opened on the way are collected by the fixture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "EquipFixture.h"

namespace {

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
// Passed as the slot, this leaves the choice to the piece's own kind; a named slot, such as S,
// overrides it.
constexpr auto Own = EquipManager::EquipType::Max;

class EquipItemTest : public EquipFixture {};

// n pairs of gloves, as a list text.
std::string Gloves(std::size_t n) {
  // The comma goes before each pair but the first. Without the std::string on the right, + would
  // be applied to two plain character pointers.
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += (i == 0 ? "" : ",") + std::string("122:0:0:0");
  return out;
}
// A bag of ten: the given piece first, then gloves.
std::string FullBag(const char* first) { return EquipFixture::Full(first) + "," + Gloves(9); }

// With STR 10 the two hands work out so: sword and shield weigh 3 + 3 = 6 and stay together; the
// heavy sword with the shield makes 9 + 3 = 12, so it takes both hands and the shield must go; the
// club's 12 is too much even for both hands. The axe is two-handed and sends the shield away
// whatever the sum. From the other side, the tower shield and the sword make 8 + 3 = 11, so the
// sword leaves.
TEST_F(EquipItemTest, WhereThePieceGoesAndWhatItPushesOut) {
  // Weights: sword 101 3.0, heavy sword 102 9.0, two-handed axe 103 8.0, club 104 12.0, dagger 105 (off
  // hand) 1.0, shield 110 3.0, tower shield 111 8.0. STR 10 throughout.
  struct Case {
    // Text before, the bag index and slot asked for, then result and text after. A row without a
    // dialog also demands that none opens.
    const char* name;
    std::string slots, bag;
    int index;
    EquipManager::EquipType slot;
    bool equipped;
    std::string slotsAfter, bagAfter;
    std::optional<Str> dialog;
  };
  // The piece put on frees its bag place, and the old piece of the same slot takes that place. A
  // piece pushed out of the other hand goes to the end of the bag instead and needs room there.
  // With ten of ten places taken, axe 103 frees one: enough for the shield alone, which lands
  // behind the nine gloves, but not for sword and shield together, so that row is refused.
  const Case cases[] = {
      {"armour into its empty slot", Slots({}), List({"121"}), 0, Own, true, Slots({{B, "121"}}), "", {}},
      {"the old armour takes the new one's bag place", Slots({{B, "121:1:0:0"}}), List({"130", "141"}), 1, Own, true,
       Slots({{B, "141"}}), List({"130", "121:1:0:0"}), {}},
      {"equipping identifies", Slots({}), List({"121:2:1:3"}), 0, Own, true, Slots({{B, "121:2:0:3"}}), "", {}},
      {"a cursed piece in the slot stays and says so", Slots({{B, "121:0:0:2"}}), List({"141"}), 0, Own, false,
       Slots({{B, "121:0:0:2"}}), List({"141"}), Str::EWC_MSG_CANNOT_REMOVE_BY_CURSED},
      {"putting on a cursed piece warns", Slots({}), List({"121:0:1:2"}), 0, Own, true, Slots({{B, "121:0:0:2"}}), "",
       Str::EWC_MSG_EQUIP_CURSED_ITEM},
      {"an accessory takes the first free accessory slot", Slots({{A1, "130"}, {A3, "132"}}), List({"131"}), 0, Own,
       true, Slots({{A1, "130"}, {A2, "131"}, {A3, "132"}}), "", {}},
      {"an accessory has no slot when all three are full", Slots({{A1, "130"}, {A2, "131"}, {A3, "132"}}),
       List({"134"}), 0, Own, false, Slots({{A1, "130"}, {A2, "131"}, {A3, "132"}}), List({"134"}), {}},
      {"a light weapon beside the shield", Slots({{S, "110"}}), List({"101"}), 0, Own, true,
       Slots({{W, "101"}, {S, "110"}}), "", {}},
      {"weapons change places", Slots({{W, "101:2:0:0"}, {S, "110"}}), List({"105", "101"}), 1, Own, true,
       Slots({{W, "101"}, {S, "110"}}), List({"105", "101:2:0:0"}), {}},
      {"a heavy one-handed weapon takes both hands: old weapon and shield to the bag", Slots({{W, "101"}, {S, "110"}}),
       List({"102"}), 0, Own, true, Slots({{W, "102"}}), List({"101", "110"}), {}},
      {"a heavy weapon into the empty hand: its bag place takes the shield", Slots({{S, "110"}}), List({"102"}), 0, Own,
       true, Slots({{W, "102"}}), List({"110"}), {}},
      {"a heavy weapon cannot push out a cursed shield", Slots({{S, "110:0:0:2"}}), List({"102"}), 0, Own, false,
       Slots({{S, "110:0:0:2"}}), List({"102"}), Str::EWC_MSG_CANNOT_REMOVE_BY_CURSED},
      {"a two-handed weapon pushes the shield into the bag", Slots({{W, "101"}, {S, "110"}}), List({"103"}), 0, Own,
       true, Slots({{W, "103"}}), List({"101", "110"}), {}},
      {"a two-handed weapon beside a cursed shield is refused", Slots({{W, "101"}, {S, "110:0:0:2"}}), List({"103"}),
       0, Own, false, Slots({{W, "101"}, {S, "110:0:0:2"}}), List({"103"}), Str::EWC_MSG_CANNOT_REMOVE_BY_CURSED},
      {"a two-handed weapon is refused when the shield has no bag place", Slots({{W, "101"}, {S, "110"}}),
       FullBag("103"), 0, Own, false, Slots({{W, "101"}, {S, "110"}}), FullBag("103"), {}},
      {"with the weapon hand empty the freed bag place takes the shield", Slots({{S, "110"}}), FullBag("103"), 0,
       Own, true, Slots({{W, "103"}}), Gloves(9) + ",110:0:0:0", {}},
      {"a weapon too heavy for both hands changes nothing", Slots({{S, "110"}}), List({"104"}), 0, Own, false,
       Slots({{S, "110"}}), List({"104"}), {}},
      {"a shield beside a light weapon", Slots({{W, "101"}}), List({"110"}), 0, Own, true,
       Slots({{W, "101"}, {S, "110"}}), "", {}},
      {"a heavy shield pushes a one-handed weapon out when both are over STR", Slots({{W, "101"}}), List({"111"}), 0,
       Own, true, Slots({{S, "111"}}), List({"101"}), {}},
      {"a shield pushes out a two-handed weapon", Slots({{W, "103"}}), List({"110"}), 0, Own, true,
       Slots({{S, "110"}}), List({"103"}), {}},
      {"a shield beside a cursed two-handed weapon is refused", Slots({{W, "103:0:0:2"}}), List({"110"}), 0, Own,
       false, Slots({{W, "103:0:0:2"}}), List({"110"}), Str::EWC_MSG_CANNOT_REMOVE_BY_CURSED},
      {"a shield cannot push out a cursed one-handed weapon", Slots({{W, "101:0:0:2"}}), List({"111"}), 0, Own, false,
       Slots({{W, "101:0:0:2"}}), List({"111"}), Str::EWC_MSG_CANNOT_REMOVE_BY_CURSED},
      {"a shield is refused when the pushed weapon has no bag place", Slots({{W, "102"}, {S, "110"}}),
       FullBag("111"), 0, Own, false, Slots({{W, "102"}, {S, "110"}}), FullBag("111"), {}},
      {"an off-hand weapon goes to the shield hand", Slots({{W, "101"}}), List({"105"}), 0, Own, true,
       Slots({{W, "101"}, {S, "105"}}), "", {}},
      {"a weapon put into the shield hand", Slots({{W, "101"}}), List({"101:1:0:0"}), 0, S, true,
       Slots({{W, "101"}, {S, "101:1:0:0"}}), "", {}},
      {"a slot's unknown piece changes places with the new one", Slots({{B, "999:1:0:0"}}), List({"121"}), 0, Own,
       true, Slots({{B, "121"}}), "999:1:0:0", {}},
      {"an unknown piece in the bag is never equipped", Slots({}), "999:0:0:0", 0, Own, false, Slots({}), "999:0:0:0",
       {}},
      {"an index outside the bag", Slots({}), List({"121"}), 3, Own, false, Slots({}), List({"121"}), {}},
      {"every other slot by its kind", Slots({}), List({"120", "122", "123", "124"}), 2, Own, true, Slots({{F, "123"}}),
       List({"120", "122", "124"}), {}},
  };
  // A refusal leaves both texts as they were, so nothing may be moved before all conditions hold.
  // Only a curse is explained by a dialog when refusing; a full bag, a lack of strength, a missing
  // slot or a bad index returns false in silence.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lists and dialogs of the row before must be gone, or its dialogs would be counted here.
    ResetAll();
    Player(10);
    EquipManager& manager = LoadLists(c.slots, c.bag);
    EXPECT_EQ(manager.EquipItem(c.index, c.slot), c.equipped);
    EXPECT_EQ(SlotText(manager), c.slotsAfter);
    EXPECT_EQ(BagText(manager), c.bagAfter);
    if (c.dialog) {
      ASSERT_EQ(dialogs.size(), 1u);
      EXPECT_EQ(dialogs[0], *c.dialog);
    } else {
      EXPECT_TRUE(dialogs.empty());
    }
  }
}

TEST_F(EquipItemTest, AnEquipReachesTheFileAndARefusalDoesNot) {
  Player(10);
  EquipManager& manager = LoadLists(Slots({{S, "110"}}), List({"101", "104"}));
  ASSERT_TRUE(manager.EquipItem(0, Own));
  // The manager is asked for again after the restart, so the comparison is with what was saved,
  // not with what was in memory.
  Restart();
  EXPECT_EQ(SlotText(EquipManager::GetInstance()), Slots({{W, "101"}, {S, "110"}}));
  EXPECT_EQ(BagText(EquipManager::GetInstance()), List({"104"}));
}

TEST_F(EquipItemTest, WeightCheckComparesTheTotalAfterEquippingWithTheAllowance) {
  // Armour 7 + helm 2 + gloves 1 + shoes 1 + mantle 1 = 12 for the body.
  struct Case {
    const char* name;
    int str, vit;  // allowance = VIT + STR
    std::string slots, bag;
    EquipManager::EquipType slot;
    bool over;
  };
  // The total is what would be worn afterwards: pieces sent away or replaced no longer count, and
  // only more than the allowance is over, so 20 against 20 passes. A piece that could not be put
  // on at all gives false, whatever it weighs. In the axe row with STR 14, 8 + 3 = 11 would leave
  // room for the shield, but a two-handed weapon still removes it: 15 against 16 passes, where 18
  // with the shield would not.
  const Case cases[] = {
      {"a heavy weapon sends the shield away: 12 + 9 = 21 over 20", 10, 10,
       Slots({{W, "101"}, {S, "110"}, {B, "121"}, {H, "120"}, {G, "122"}, {F, "123"}, {M, "124"}}), List({"102"}), Own,
       true},
      {"a two-handed weapon: 12 + 8 = 20 is not over 20", 10, 10,
       Slots({{W, "101"}, {S, "110"}, {B, "121"}, {H, "120"}, {G, "122"}, {F, "123"}, {M, "124"}}), List({"103"}), Own,
       false},
      {"a light weapon beside the shield keeps the shield's weight: 7 + 2 + 3 + 3 = 15 over 14", 10, 4,
       Slots({{S, "110"}, {B, "121"}, {H, "120"}}), List({"101"}), Own, true},
      {"a two-handed weapon light enough for a shield still sends it away: 7 + 8 = 15 under 16", 14, 2,
       Slots({{W, "101"}, {S, "110"}, {B, "121"}}), List({"103"}), Own, false},
      {"a tower shield beside the sword: 7 + 3 + 8 = 18 over 17", 11, 6, Slots({{W, "101"}, {B, "121"}}),
       List({"111"}), Own, true},
      {"a tower shield sends a heavy sword away: 7 + 8 = 15 under 16", 10, 6, Slots({{W, "102"}, {B, "121"}}),
       List({"111"}), Own, false},
      {"a sword into the shield hand: 3 + 3 + 7 = 13 over 12", 10, 2, Slots({{W, "101"}, {S, "110"}, {B, "121"}}),
       List({"101"}), S, true},
      {"a star armour replaces the armour: 12 - 7 + 5 = 10 under 11", 10, 1,
       Slots({{B, "121"}, {H, "120"}, {G, "122"}, {F, "123"}, {M, "124"}}), List({"141"}), Own, false},
      {"a club too heavy to hold is never over: it cannot be equipped", 10, 0, Slots({{B, "121"}}), List({"104"}), Own,
       false},
      {"nor is a two-handed axe too heavy for both hands", 7, 0, Slots({{W, "101"}, {B, "121"}}), List({"103"}), Own,
       false},
      {"an accessory without a slot is never over", 10, 0, Slots({{A1, "130"}, {A2, "131"}, {A3, "132"}, {B, "121"}}),
       List({"134"}), Own, false},
      // The allowance is the one after equipping: the amulet's VIT +2 comes and goes with it.
      {"a ring in the VIT amulet's place: 12 + 0.1 over 1 + 10, no longer 1 + 2 + 10", 10, 1,
       Slots({{A1, "131"}, {B, "121"}, {H, "120"}, {G, "122"}, {F, "123"}, {M, "124"}}), List({"130"}), A1, true},
      {"the VIT amulet put on: 12 + 0.2 under 1 + 2 + 10", 10, 1,
       Slots({{B, "121"}, {H, "120"}, {G, "122"}, {F, "123"}, {M, "124"}}), List({"131"}), Own, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetAll();
    Player(c.str, c.vit);
    EquipManager& manager = LoadLists(c.slots, c.bag);
    // Each bag holds just the piece in question, hence index 0.
    EXPECT_EQ(manager.IsOverEquipItemWeight(0, c.slot), c.over);
    EXPECT_EQ(SlotText(manager), c.slots) << "the check changes nothing";
  }
}

TEST_F(EquipItemTest, HandRulesAgainstStrength) {
  Player(10);
  EquipManager& manager = LoadLists(Slots({{W, "101"}, {S, "110"}}), "");
  // The first check adds the piece to the weight in the shield hand, the two-hand check takes the
  // piece alone; both compare with STR 10.
  EXPECT_TRUE(manager.IsCanEquipWeaponWithWeaponSlot(Piece(101)));   // 3 + 3
  EXPECT_FALSE(manager.IsCanEquipWeaponWithWeaponSlot(Piece(102)));  // 9 + 3
  EXPECT_TRUE(manager.IsCanEquipWithTwoHand(Piece(102)));            // 9
  EXPECT_FALSE(manager.IsCanEquipWithTwoHand(Piece(104)));           // 12
  EXPECT_FALSE(manager.IsCanEquipWithTwoHand(Piece(110))) << "a shield is no weapon-hand piece";
  EXPECT_TRUE(manager.IsCanEquipWeaponWithShieldSlot(Piece(105)));   // 1 + 3
  // The weight would fit, 3 + 3 = 6, yet this check refuses. EquipItem itself does put sword 101
  // into the shield hand when that slot is named, as the first table shows.
  EXPECT_FALSE(manager.IsCanEquipWeaponWithShieldSlot(Piece(101))) << "only off-hand weapons";
  EXPECT_FALSE(manager.IsHaveTwoHandWeapon());
  LoadLists(Slots({{W, "103"}}), "");
  EXPECT_TRUE(manager.IsHaveTwoHandWeapon());

  // Both hands hold 7: the axe's 8 is too much, as a one-handed weapon of 8 would be.
  Player(7);
  LoadLists(Slots({{W, "101"}, {S, "110"}}), List({"103"}));
  EXPECT_FALSE(manager.EquipItem(0, EquipType::Max));
  EXPECT_EQ(SlotText(manager), Slots({{W, "101"}, {S, "110"}}));
  EXPECT_EQ(BagText(manager), List({"103"}));
  EXPECT_TRUE(dialogs.empty());
}

}  // namespace
