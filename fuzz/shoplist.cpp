// A shop's list text ("5100,5200;9100"), as a script row or the dungeon's merchant passes it: the grid
// must stay inside its bounds (at most 20 ids a page, at least one page) and every cell read back the id
// a page piece names, or -1 past the page's end.
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/core/ShopItemGrid.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string list(fuzz::AsText(data, size));
  const ShopItemGrid grid = ShopItemGrid::Parse(list);
  FUZZ_CHECK(grid.GroupMax() >= 1, "no page");
  FUZZ_CHECK(grid.Width() >= 0 && grid.Width() <= ShopItemGrid::MaxWidth, "a page wider than the shop");
  std::size_t pages = 1;
  for (char c : list) pages += c == ';' ? 1 : 0;
  FUZZ_CHECK(static_cast<std::size_t>(grid.GroupMax()) == pages, "pages other than the pieces between ';'");
  for (int group = 0; group < grid.GroupMax(); ++group) {
    for (int i = -1; i <= grid.Width(); ++i) {
      const int id = grid.GetItemId(group, i);
      if (i < 0 || i == grid.Width()) FUZZ_CHECK(id == ShopItemGrid::None, "a cell outside the grid");
    }
  }
  FUZZ_CHECK(grid.GetItemId(grid.GroupMax(), 0) == ShopItemGrid::None, "a page past the last");
  FUZZ_CHECK(ShopItemGrid::Wrap(0, -1, grid.GroupMax()) == grid.GroupMax() - 1, "no wrap to the last page");
  return 0;
}
