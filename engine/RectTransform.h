#pragma once
#include "engine/Geometry.h"

namespace engine {

// Placement of a node inside its parent's rect. Anchors and pivot are fractions of the parent (0,0 =
// top-left); `position` moves the pivot from its anchor point; `size` is added to the anchors' span (so with
// anchorMin == anchorMax it is the plain size, with 0..1 anchors it grows or shrinks the stretched rect).
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};

  Rect Resolve(const Rect& parent) const;
  // A rect that fills its parent.
  static RectTransform Stretch();
};

}  // namespace engine
