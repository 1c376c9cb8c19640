#include "game/battle/MonsterLayout.h"

#include <algorithm>

std::vector<MonsterLayout::Place> MonsterLayout::Arrange(const std::vector<PixelSize>& pictures) {
  std::vector<Place> places(pictures.size());
  if (pictures.empty()) return places;
  // Three times the picture, then no taller than the panel.
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    float w = std::max(1.0f, pictures[i].width) * PictureScale;
    float h = std::max(1.0f, pictures[i].height) * PictureScale;
    if (h > MaxHeight) {
      w = w * MaxHeight / h;
      h = MaxHeight;
    }
    places[i].width = w;
    places[i].height = h;
  }
  // The largest common factor (at most 1) for which the cells fit: a cell narrower than the marks stays
  // at their width, so the factor is found again for the others until no cell changes side.
  const float room = PanelWidth - 2.0f * Margin;
  const float count = static_cast<float>(places.size());
  const float cell = std::min(MinCellWidth, room / count);
  float scale = 1.0f;
  for (std::size_t pass = 0; pass <= places.size(); ++pass) {
    float fixed = 0.0f;
    float scaled = 0.0f;
    for (const Place& p : places) {
      if (p.width * scale <= cell) {
        fixed += cell;
      } else {
        scaled += p.width;
      }
    }
    if (fixed + scaled * scale <= room + 0.01f || scaled <= 0.0f) break;
    scale = std::min(scale, (room - fixed) / scaled);
  }
  float total = 0.0f;
  for (Place& p : places) {
    p.width *= scale;
    p.height *= scale;
    p.cellWidth = std::max(p.width, cell);
    total += p.cellWidth;
  }
  float x = -total / 2.0f;
  for (Place& p : places) {
    p.centre = x + p.cellWidth / 2.0f;
    x += p.cellWidth;
  }
  return places;
}
