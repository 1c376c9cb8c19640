#pragma once
#include <string>

#include "engine/Color.h"

namespace engine {

// Text drawn in its node's rect: UTF-8 with <color=#RRGGBBAA> tags and line breaks, wrapped to the width.
struct Label {
  enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

  std::string text;
  std::string textKey;  // when set, the text id the game resolves into `text` (see TextResolver)
  int fontSize = 32;
  Color color{0.1f, 0.1f, 0.1f, 1.0f};
  Align align = Align::Center;
  bool wrap = true;
  float lineSpacing = 1.0f;  // line pitch as a multiple of the font's own (more for paragraphs)
};

}  // namespace engine
