#pragma once
#include <string>

#include "engine/Color.h"

namespace engine {

// A picture drawn in its node's rect. An empty sprite draws a plain box of `color`.
struct Image {
  enum class Fill { None, Horizontal, Vertical, Radial };

  std::string sprite;  // resource path of the picture, e.g. "Images/Title/Logo"
  Color color;
  Fill fill = Fill::None;
  float fillAmount = 1.0f;  // 0..1 of the picture shown, from the left, the bottom or clockwise from the top
  bool raycastTarget = false;  // takes presses (and so hides what is behind it from them)
  bool nativeSize = false;  // layouts: the node's rect takes the picture's own pixel size (Node::SetNativeSize)
  // Nine-slice borders in the picture's canvas units (left, top, right, bottom): the corners keep their size,
  // the edges and the middle stretch, so one window or button picture serves every size. All 0: stretched whole.
  float slice[4] = {0, 0, 0, 0};
  bool Sliced() const { return slice[0] > 0 || slice[1] > 0 || slice[2] > 0 || slice[3] > 0; }
};

}  // namespace engine
