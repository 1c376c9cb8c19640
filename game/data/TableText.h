#pragma once
#include <string>

// Language choice for the Japanese/English column pairs of the tables.
class TableText {
 public:
  static bool IsLangJp();
  static const std::string& Pick(const std::string& jp, const std::string& en) {
    return IsLangJp() ? jp : en;
  }
};
