#pragma once
#include <string>
#include <string_view>

#include "Str.h"

// Language choice for the Japanese/English column pairs of the tables.
class TableText {
 public:
  static bool IsLangJp();
  static const std::string& Pick(const std::string& jp, const std::string& en) {
    return IsLangJp() ? jp : en;
  }
  // The text id named in a table cell; an empty cell is no text (DUMMY_TEXT, not logged), an unknown
  // name logs and gives DUMMY_TEXT.
  static Str ResolveStr(std::string_view name);
};
