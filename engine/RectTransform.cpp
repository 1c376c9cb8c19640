/*
 * Turns a node's anchors, pivot, offset and size into a concrete rectangle in its parent's
 * coordinates.
 */
#include "engine/RectTransform.h"

namespace engine {

Rect RectTransform::Resolve(const Rect& parent) const {
  const float minX = parent.x + anchorMin.x * parent.w;
  const float maxX = parent.x + anchorMax.x * parent.w;
  const float minY = parent.y + anchorMin.y * parent.h;
  const float maxY = parent.y + anchorMax.y * parent.h;
  const float w = (maxX - minX) + size.x;
  const float h = (maxY - minY) + size.y;
  // With the default values in a parent of {0, 0, 800, 600}, the pivot lands on (400, 300) and the
  // result is {350, 250, 100, 100}.
  const float pivotX = minX + pivot.x * (maxX - minX) + position.x;
  const float pivotY = minY + pivot.y * (maxY - minY) + position.y;
  return Rect{pivotX - pivot.x * w, pivotY - pivot.y * h, w, h};
}

RectTransform RectTransform::Stretch() {
  RectTransform t;
  t.anchorMin = {0.0f, 0.0f};
  t.anchorMax = {1.0f, 1.0f};
  // The default size of 100 would make the rect 100 larger than its parent on both axes.
  t.size = {0.0f, 0.0f};
  return t;
}

}  // namespace engine
