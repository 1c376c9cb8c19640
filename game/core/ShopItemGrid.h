#pragma once
#include <string>
#include <string_view>
#include <vector>

// The pages of ids a shop, the storage or a material tab shows, read from the list text the scripts and
// windows pass: pages separated by ';', ids within a page by ','. The grid is pages x width, width the
// longest page (at most MaxWidth ids; the rest of a longer page is dropped with a log); a cell without
// an id is -1. An empty text is one empty page. Reading never fails: a piece that is not a number reads
// as 0 (logged), which no table holds, so its slot shows empty.
class ShopItemGrid {
 public:
  static constexpr int MaxWidth = 20;
  static constexpr int None = -1;

  ShopItemGrid() = default;
  static ShopItemGrid Parse(std::string_view list);

  int GroupMax() const { return static_cast<int>(cells_.size()); }
  int Width() const { return width_; }
  // The id in cell (group, index); None outside the grid.
  int GetItemId(int group, int index) const;
  // The page before or after `group`, wrapping at both ends; 0 for an empty grid.
  static int Wrap(int group, int step, int groupMax);

 private:
  std::vector<std::vector<int>> cells_;
  int width_ = 0;
};
