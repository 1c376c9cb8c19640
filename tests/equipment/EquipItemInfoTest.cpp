/*
 * Checks a single piece of equipment: its values, its limit for upgrades, the roll that gives it a
 * quality, its name and its saved text. Pieces are made by the fixture from a table row, a plus, a
 * quality and a flag for unidentified. Where the outcome hangs on chance, the test queues the
 * random number before the call, so the result is fixed.
 */
#include <gtest/gtest.h>

#include "EquipFixture.h"
#include "LogCapture.h"
#include "game/equipment/EquipItemInfo.h"

namespace {

using Status = EquipItemInfo::StatusType;

class EquipItemInfoTest : public EquipFixture {};

TEST_F(EquipItemInfoTest, QualityScalesAttackMagicAndDefencesBeforeThePlusIsAdded) {
  // Sword 101: Atk 10, a physical weapon. Fire rod 107: Atk 1, Mag 12. Shield 110: DefPhy 6, DefMag 2,
  // EvaPhy 4.7. Armour 121: DefPhy 8, DefMag 2. Ring 130: DefMag 1.
  struct Case {
    int id;
    int plus;
    Status status;
    int atk, mag, defPhy, defMag, evaPhy;
  };
  // Each value is the base times the quality factor (0.5 cursed, 0.7 broken, 1.3 masterpiece), cut
  // to a whole number, then the plus on the values that take it, with 0 as the floor. The order
  // matters: for the cursed sword 10 x 0.5 + 3 = 8, while (10 + 3) x 0.5 would give 6. The rod's
  // magic defence of 2 takes the quality but no plus: 2.6 is cut to 2.
  const Case cases[] = {
      {101, 3, Status::Normal, 13, 0, 0, 0, 0},
      {101, 3, Status::Cursed, 8, 0, 0, 0, 0},        // trunc(5.0) + 3
      {101, 3, Status::Broken, 10, 0, 0, 0, 0},       // trunc(7.0) + 3
      {101, 3, Status::Masterpiece, 16, 0, 0, 0, 0},  // trunc(13.0) + 3
      {101, -20, Status::Normal, 0, 0, 0, 0, 0},      // never below 0
      {107, 2, Status::Masterpiece, 1, 17, 0, 2, 0},  // the plus lifts magic only: trunc(15.6) + 2
      {107, 2, Status::Cursed, 0, 8, 0, 1, 0},        // trunc(0.5) = 0, trunc(6.0) + 2, trunc(1.0)
      {110, 1, Status::Broken, 0, 0, 5, 2, 4},        // trunc(4.2) + 1, trunc(1.4) + 1; evasion untouched
      {121, 2, Status::Masterpiece, 0, 0, 12, 4, 0},  // trunc(10.4) + 2, trunc(2.6) + 2
      {130, 4, Status::Normal, 0, 0, 4, 5, 0},        // an accessory takes the plus on both defences
      {150, 0, Status::Masterpiece, 116, 0, 0, 0, 0},  // 90 x 1.3 in 32-bit floats is just below 117
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " +" << c.plus << " status " << static_cast<int>(c.status));
    const EquipItemInfo piece = Piece(c.id, c.plus, c.status);
    EXPECT_EQ(piece.Atk(), c.atk);
    EXPECT_EQ(piece.Mag(), c.mag);
    EXPECT_EQ(piece.DefPhy(), c.defPhy);
    EXPECT_EQ(piece.DefMag(), c.defMag);
    EXPECT_EQ(piece.EvaPhy(), c.evaPhy);
  }
  EXPECT_EQ(Piece(123).Agi(), 3) << "shoes of PlusAgi 3";
  EXPECT_EQ(Piece(133).Agi(), 0) << "a negative agility bonus reads 0 on the piece itself";
  EXPECT_EQ(Piece(121).Agi(), 0) << "not a PlusAgi piece";
}

TEST_F(EquipItemInfoTest, PlusLimitFollowsTheKindAndDoublesForStars) {
  struct Case {
    int id;
    int limit;
  };
  const Case cases[] = {{101, 10}, {103, 20}, {107, 12}, {106, 10}, {110, 6}, {121, 8},
                        {124, 4},  {130, 0},  {140, 60}, {141, 30}};
  for (const auto& c : cases) EXPECT_EQ(Piece(c.id).MaxPlus(), c.limit) << c.id;

  EquipItemInfo sword = Piece(101, 9);
  random->PushInt(3);  // +3 would pass the limit: it stops at 10
  sword.PowerUp();
  EXPECT_EQ(sword.plusAtk, 10);
  EXPECT_FALSE(sword.IsCanPowerUp());
  // Below the limit the roll counts in full: 0 + 1 = 1.
  EquipItemInfo low = Piece(101, 0);
  random->PushInt(1);
  low.PowerUp();
  EXPECT_EQ(low.plusAtk, 1);
  EXPECT_FALSE(Piece(130).IsCanPowerUp()) << "the blacksmith can never raise an accessory";
}

TEST_F(EquipItemInfoTest, TheFoundPieceRollDecidesQualityAndStarsStayNormalAndKnown) {
  struct Case {
    int roll;
    bool positiveOnly;
    Status expected;
  };
  // Both edges of each band are tried: 0 to 4 masterpiece, 5 to 14 cursed, 15 to 39 broken, from
  // 40 normal. With positiveOnly, 0 to 19 is masterpiece and the rest normal, so a 5 turns from
  // cursed into masterpiece.
  const Case cases[] = {
      {0, false, Status::Masterpiece}, {4, false, Status::Masterpiece}, {5, false, Status::Cursed},
      {14, false, Status::Cursed},     {15, false, Status::Broken},     {39, false, Status::Broken},
      {40, false, Status::Normal},     {99, false, Status::Normal},     {19, true, Status::Masterpiece},
      {20, true, Status::Normal},      {5, true, Status::Masterpiece},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "roll " << c.roll << (c.positiveOnly ? " crystal" : ""));
    EquipItemInfo piece = Piece(101);
    random->PushInt(c.roll);
    piece.SetInitUnknownStatus(!c.positiveOnly, c.positiveOnly);
    EXPECT_EQ(piece.Status, c.expected);
    EXPECT_EQ(piece.isUnknown, !c.positiveOnly);
  }
  // On an ordinary piece these rolls give masterpiece, cursed and broken; a star ignores all
  // three.
  for (const int roll : {0, 7, 20}) {
    EquipItemInfo star = Piece(140);
    random->PushInt(roll);
    star.SetInitUnknownStatus(true, false);
    EXPECT_EQ(star.Status, Status::Normal) << roll;
    EXPECT_FALSE(star.isUnknown) << roll;
  }
  LogCapture log;
  EquipItemInfo crystal = Piece(101);
  crystal.SetInitUnknownStatus(false, true);
  // The logged 20% agrees with the rolls 0 to 19 above.
  EXPECT_TRUE(log.HasInfo("SetInitUnknownStatus: Unknown:False Master:20% Cursed:0% Broken:0%"));
}

TEST_F(EquipItemInfoTest, NamesShowQualityMaterialStarAndPlus) {
  // Names depend on the language, so it is set before the first one is built.
  StringData::SetLanguage(StringData::Lang::English);
  EXPECT_EQ(Piece(101, 3, Status::Masterpiece).Name(), "Masterwork Iron Sword+3");
  EXPECT_EQ(Piece(101).Name(), "Iron Sword");
  EXPECT_EQ(Piece(101, -2, Status::Cursed).Name(), "Cursed Iron Sword-2");
  EXPECT_EQ(Piece(140, 1).Name(), "Star Blade★+1");
  EXPECT_EQ(Piece(101, 3, Status::Broken, true).Name(), "Unidentified Sword") << "the type name alone";
  EXPECT_EQ(Piece(101).PlusNumber(), "");
  EXPECT_EQ(Piece(101, 4).PlusNumber(), "+4");
  EXPECT_EQ(Piece(101, -1).PlusNumber(), "-1");
  EXPECT_TRUE(Piece(140).IsRareStar());
  EXPECT_FALSE(Piece(150).IsRareStar());
}

TEST_F(EquipItemInfoTest, SavedFormAndTheRefusedMissingRecord) {
  // Id, plus, unidentified flag and quality number, in that order; cursed is written as 2.
  EXPECT_EQ(Piece(121, 2, Status::Cursed, true).SavedForm(), "121:2:1:2");
  EXPECT_EQ(Piece(101).SavedForm(), "101:0:0:0");
  LogCapture log;
  EXPECT_FALSE(EquipItemInfo::Create(nullptr, 0, false, Status::Normal).has_value());
  EXPECT_TRUE(log.HasError("EquipItemInfo error : equipData is null!!!"));
  // An orphan stands for a saved record whose id has no row. The leading space must come back
  // unchanged.
  const EquipItemInfo orphan = EquipItemInfo::Orphan(" 999:3:0:1", 999);
  EXPECT_TRUE(orphan.IsOrphan());
  EXPECT_EQ(orphan.SavedForm(), " 999:3:0:1") << "an orphan keeps its text to the byte";
  EXPECT_EQ(orphan.Atk() + orphan.DefPhy() + orphan.MaxPlus(), 0);
  EXPECT_EQ(orphan.Name(), "");
}

}  // namespace
