/*
 * Checks the game's check of equipment tables: the new game's outfit and the shop's default stock
 * must name rows that exist, and the outfit must fit its slots. The first test passes the
 * fixture's table, then swaps in a faulty one and expects one problem per fault.
 */
#include <gtest/gtest.h>

#include "EquipFixture.h"
#include "game/core/ContentReport.h"
#include "game/equipment/EquipCheck.h"

namespace {

class EquipCheckTest : public EquipFixture {};

TEST_F(EquipCheckTest, TheNewGamesOutfitMustBeRowsThatFitTheirSlots) {
  ContentReport fine;
  EquipCheck::Check(fine);
  EXPECT_TRUE(fine.Empty()) << fine.Problems().front();

  // 14020 missing; 12010 an armour where the gloves go.
  engine::Resources::SetText("Data/EquipData", ".csv",
                             "Id,Image,NameJp,NameEn,Rare,EquipType,TypeHand\n"
                             "11010,A,a,a,1,11,0\n12010,B,b,b,1,11,0\n13030,C,c,c,1,13,0\n");
  // Drops the table already held, so that the new text is read.
  EquipData::ResetInstance();
  ContentReport report;
  EquipCheck::Check(report);
  ASSERT_EQ(report.Problems().size(), 2u);
  EXPECT_NE(report.Problems()[0].find("names equipment 14020, which is not a row"), std::string::npos)
      << report.Problems()[0];
  EXPECT_NE(report.Problems()[1].find(":3: equipment 12010 of the new game's outfit does not fit its slot 8"),
            std::string::npos)
      << report.Problems()[1];
  engine::Resources::ClearCache();
}

TEST_F(EquipCheckTest, TheShopsDefaultStockMustBeRows) {
  // The fixture's table holds none of the shipped stock: every id is reported, the first one first.
  ContentReport report;
  EquipCheck::CheckDefaultStock(report);
  ASSERT_FALSE(report.Empty());
  EXPECT_NE(report.Problems()[0].find("the shop's default stock names equipment 5100, which is not a row"),
            std::string::npos)
      << report.Problems()[0];
}

}  // namespace
