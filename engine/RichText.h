#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"

namespace engine {

// Label markup: plain UTF-8 with <color=#RRGGBBAA>...</color> spans (nestable) and "\n" line breaks.
// Anything that is not a well-formed colour tag is kept as plain text.
class RichText {
 public:
  struct Span {
    std::string text;
    bool hasColor = false;  // false: the label's own colour
    Color color;
  };

  static std::vector<Span> Parse(std::string_view markup);
  static std::string Strip(std::string_view markup);  // the visible text only

  // Length in bytes of the colour tag starting at markup[pos], or 0 when none starts there.
  static std::size_t TagLengthAt(std::string_view markup, std::size_t pos);
};

}  // namespace engine
