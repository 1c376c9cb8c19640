/*
 * Reads drawn pixels back from the offscreen canvas and reduces them to numbers a test can
 * compare. Anything that differs from a given background colour counts as ink, either as a mask, a
 * bounding box or a number of text lines. BlackRoot and Place build the matching scenes: a plain
 * black backdrop with nodes at absolute positions. The background passed in must be the exact
 * colour drawn there.
 */
#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/sdl/FontSettings.h"
#include "engine/sdl/OffscreenCanvas.h"

// Helpers for looking at what the offscreen canvas drew.
namespace probe {

inline std::uint8_t Red(std::uint32_t rgba) { return static_cast<std::uint8_t>(rgba >> 24); }
// Pixels are packed with red in the top byte and alpha in the lowest. For 0x00FF00FF the shift
// leaves 0x00FF, and the cast keeps the low byte, 255.
inline std::uint8_t Green(std::uint32_t rgba) { return static_cast<std::uint8_t>(rgba >> 16); }
inline std::uint8_t Blue(std::uint32_t rgba) { return static_cast<std::uint8_t>(rgba >> 8); }

// Pixels of `rect` that differ from `background`, as a mask (row by row).
inline std::vector<bool> Ink(const engine::OffscreenCanvas& canvas, const engine::Rect& rect, std::uint32_t background) {
  // Edges are cut to whole pixels and the far edge is left out, so a 720 by 100 rect gives 72000
  // entries.
  std::vector<bool> mask;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y) {
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x) {
      mask.push_back(canvas.PixelAt(x, y) != background);
    }
  }
  return mask;
}

inline int Count(const std::vector<bool>& mask) {
  int n = 0;
  for (bool b : mask) n += b ? 1 : 0;
  return n;
}

// Compares by index and ignores the longer tail, so it is meaningful only for masks of rects with
// the same size.
inline int Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i] ? 1 : 0;
  return n;
}

// Starts inside out so that the first ink pixel sets all four edges. The edges are inclusive: the
// width is right - left + 1. Check Empty before using a centre.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
  float CenterX() const { return (static_cast<float>(left) + static_cast<float>(right)) * 0.5f; }
  float CenterY() const { return (static_cast<float>(top) + static_cast<float>(bottom)) * 0.5f; }
};

// The bounding box of everything that differs from `background` in `rect`.
inline Box InkBox(const engine::OffscreenCanvas& canvas, const engine::Rect& rect, std::uint32_t background) {
  Box box;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y) {
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x) {
      if (canvas.PixelAt(x, y) == background) continue;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

// Rows of `rect` holding ink, grouped into runs: the number of text lines drawn.
inline int InkLines(const engine::OffscreenCanvas& canvas, const engine::Rect& rect, std::uint32_t background) {
  // A run starts at the first row with ink and ends at a row without any. Lines that touch
  // vertically therefore count as one, and a lone letter with a gap in it, such as "i", as two.
  int lines = 0;
  bool inLine = false;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y) {
    bool ink = false;
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w) && !ink; ++x) {
      ink = canvas.PixelAt(x, y) != background;
    }
    if (ink && !inLine) ++lines;
    inLine = ink;
  }
  return lines;
}

// A canvas-sized root with a plain black background box.
inline std::unique_ptr<engine::Node> BlackRoot() {
  auto root = std::make_unique<engine::Node>("Root");
  engine::Node& bg = root->CreateChild("Background");
  bg.rect = engine::RectTransform::Stretch();
  bg.AddImage().color = engine::Color{0, 0, 0, 1};
  return root;
}

// Anchors and pivot sit in the parent's top left corner, so r is read directly as an offset from
// that corner in canvas units, with y growing downwards.
inline engine::Node& Place(engine::Node& parent, const std::string& name, engine::Rect r) {
  engine::Node& n = parent.CreateChild(name);
  n.rect.anchorMin = n.rect.anchorMax = {0, 0};
  n.rect.pivot = {0, 0};
  n.rect.position = {r.x, r.y};
  n.rect.size = {r.w, r.h};
  return n;
}

// Opaque black in the packing above, the colour BlackRoot's backdrop is drawn in.
constexpr std::uint32_t kBlack = 0x000000FF;

}  // namespace probe
