/*
 * Turns a two-level separated list into a rectangular grid of ids. Parse splits the text into
 * pages and the pages into ids, tracks the longest page while it fills the rows, and pads the rows
 * to that width at the end. GetItemId depends on this padding, because it checks the index against
 * the one shared width and not against the row's own size.
 */
#include "game/core/ShopItemGrid.h"

#include <algorithm>

#include "engine/Log.h"
#include "game/core/Lib.h"

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

}  // namespace

ShopItemGrid ShopItemGrid::Parse(std::string_view list) {
  ShopItemGrid grid;
  for (const std::string_view page : Split(list, ';')) {
    std::vector<int> ids;
    // Split gives one empty piece for an empty page, which would become an id; skipping it leaves
    // a row of None.
    if (!page.empty()) {
      const auto pieces = Split(page, ',');
      if (static_cast<int>(pieces.size()) > MaxWidth) {
        engine::Log::Error("ShopItemGrid: a page of " + std::to_string(pieces.size()) + " ids; the first " +
                           std::to_string(MaxWidth) + " are shown");
      }
      for (std::size_t i = 0; i < pieces.size() && static_cast<int>(i) < MaxWidth; ++i) {
        ids.push_back(Lib::StringToInt(pieces[i]));
      }
    }
    grid.width_ = std::max(grid.width_, static_cast<int>(ids.size()));
    grid.cells_.push_back(std::move(ids));
  }
  // The width is final only after the last page: "3,4;5" gives width 2 and the rows {3, 4} and {5,
  // -1}.
  for (auto& page : grid.cells_) page.resize(static_cast<std::size_t>(grid.width_), None);
  return grid;
}

int ShopItemGrid::GetItemId(int group, int index) const {
  if (group < 0 || group >= GroupMax() || index < 0 || index >= width_) return None;
  return cells_[static_cast<std::size_t>(group)][static_cast<std::size_t>(index)];
}

int ShopItemGrid::Wrap(int group, int step, int groupMax) {
  if (groupMax <= 0) return 0;
  // The remainder keeps the sign of the left side: page 0, step -1, of 3 pages gives -1, which
  // becomes 2.
  const int moved = (group + step) % groupMax;
  return moved < 0 ? moved + groupMax : moved;
}
