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
};

}  // namespace engine
