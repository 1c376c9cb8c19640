/*
 * Runs ItemCheck over two item tables, the fixture's and a small one written in place, and
 * compares the problems it reports with the rows known to be wrong. Problems come in table order,
 * so each is checked by its index.
 */
#include "game/items/ItemCheck.h"

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "game/core/ContentReport.h"

namespace {

class ItemCheckTest : public ItemFixture {};

TEST_F(ItemCheckTest, AnItemWhoseUseWouldDoNothingIsReported) {
  // The fixture's odd rows: 21 a heal for the player in battle, 22 of type 25, 23 an escape aimed at the player.
  ContentReport report;
  ItemCheck::Check(report);
  // ASSERT stops the test here if the count differs, since the lines below index into the list.
  ASSERT_EQ(report.Problems().size(), 3u);
  EXPECT_NE(report.Problems()[0].find(":22: item 21: this effect works only with ItemTarget 1"), std::string::npos)
      << report.Problems()[0];
  EXPECT_NE(report.Problems()[1].find(":23: item 22: ItemType 25 is not an effect"), std::string::npos)
      << report.Problems()[1];
  EXPECT_NE(report.Problems()[2].find(":24: item 23: an item for the monsters cannot have ItemTarget 1"),
            std::string::npos)
      << report.Problems()[2];

  // Item 1 is a heal with volume 0 and item 2 has an unknown target. Item 3 also has volume 0 but
  // is of type 16, and must not be reported.
  engine::Resources::SetText("Data/ItemData", ".csv",
                             "ItemID,ItemImage,ItemName,ItemRare,ItemType,ItemTarget,ItemAtt,EffectVolume,ItemPrice,EffectPath,"
                             "ItemComment1,ItemComment2,ItemNameEn,ItemComment1En,ItemComment2En\n"
                             "1,A,a,1,1,1,0,0,1,,c,c,a,c,c\n2,B,b,1,7,4,0,0,1,,c,c,b,c,c\n3,C,c,1,16,1,0,0,1,,c,c,c,c,c\n");
  // Dropping the loaded table makes the next check read the text set above.
  ItemData::ResetInstance();
  ContentReport small;
  ItemCheck::Check(small);
  ASSERT_EQ(small.Problems().size(), 2u);
  EXPECT_NE(small.Problems()[0].find("item 1: a heal needs an EffectVolume above 0"), std::string::npos);
  EXPECT_NE(small.Problems()[1].find("item 2: ItemTarget 4 is not a target"), std::string::npos);
  engine::Resources::ClearCache();
}

}  // namespace
