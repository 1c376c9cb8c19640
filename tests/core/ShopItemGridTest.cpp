/*
 * Checks how ShopItemGrid turns a list into pages of item ids, with semicolons between pages and
 * commas between ids. The longest page sets the width of the whole grid, and shorter pages read as
 * -1 past their end. Lookups outside the grid answer None, and stepping through pages wraps at
 * both ends.
 */
#include "game/core/ShopItemGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"

namespace {

using Pages = std::vector<std::vector<int>>;

// Reads the grid back cell by cell through GetItemId, so one comparison covers the page count, the
// width and the padding.
Pages Cells(const ShopItemGrid& grid) {
  Pages pages;
  for (int group = 0; group < grid.GroupMax(); ++group) {
    std::vector<int> page;
    for (int i = 0; i < grid.Width(); ++i) page.push_back(grid.GetItemId(group, i));
    pages.push_back(page);
  }
  return pages;
}

TEST(ShopItemGridTest, PagesByTheSemicolonAndEmptyCellsAfterAShortPage) {
  struct Case {
    const char* list;
    Pages pages;
  };
  // An empty list still gives one page, of width zero, and a trailing semicolon opens a further
  // page with no ids.
  for (const Case& c : {Case{"1;2,3", {{1, -1}, {2, 3}}},
                        Case{"5,6,7;8", {{5, 6, 7}, {8, -1, -1}}},
                        Case{"4", {{4}}},
                        Case{"", {{}}},
                        Case{"1,2;", {{1, 2}, {-1, -1}}},
                        Case{" 3 , 4 ", {{3, 4}}}}) {
    EXPECT_EQ(Cells(ShopItemGrid::Parse(c.list)), c.pages) << '"' << c.list << '"';
  }
}

TEST(ShopItemGridTest, AnythingOutsideTheGridOrUnreadableIsNoPiece) {
  LogCapture log;
  const ShopItemGrid grid = ShopItemGrid::Parse("7,x;9");
  // The unreadable entry keeps its place in the page, as id 0.
  EXPECT_EQ(grid.GetItemId(0, 1), 0) << "an unreadable id names nothing";
  EXPECT_TRUE(log.HasError("x"));
  for (const auto& [group, index] : std::vector<std::pair<int, int>>{{-1, 0}, {2, 0}, {0, 2}, {0, -1}, {1, 5}}) {
    EXPECT_EQ(grid.GetItemId(group, index), ShopItemGrid::None) << group << "," << index;
  }
}

TEST(ShopItemGridTest, APageKeepsTwentyIdsAtMost) {
  LogCapture log;
  std::string list;
  for (int id = 1; id <= 25; ++id) list += (id > 1 ? "," : "") + std::to_string(id);
  const ShopItemGrid grid = ShopItemGrid::Parse(list);
  EXPECT_EQ(grid.Width(), ShopItemGrid::MaxWidth);
  EXPECT_EQ(grid.GetItemId(0, 19), 20);
  EXPECT_EQ(grid.GetItemId(0, 20), ShopItemGrid::None);
  EXPECT_TRUE(log.HasError("the first 20"));
}

TEST(ShopItemGridTest, PagesWrapAtBothEnds) {
  struct Case {
    int group, step, groupMax, expected;
  };
  // A step back from page 0 of 3 gives 2; with no pages at all the answer is 0.
  for (const Case& c : {Case{0, -1, 3, 2}, Case{2, 1, 3, 0}, Case{1, 1, 3, 2}, Case{0, 1, 1, 0}, Case{0, -1, 0, 0}}) {
    EXPECT_EQ(ShopItemGrid::Wrap(c.group, c.step, c.groupMax), c.expected) << c.group << c.step << c.groupMax;
  }
}

}  // namespace
