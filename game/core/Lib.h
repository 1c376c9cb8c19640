#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Str.h"
#include "engine/Color.h"

namespace engine {
struct Image;
struct Label;
class Node;
}  // namespace engine

// Small operations used everywhere: colour tags, int-list texts of the save data, percent rolls, safe
// integer reading, pictures by resource path, buttons and labels.
class Lib {
 public:
  // "#RRGGBBAA" in upper case; each component clamped to 0..1, times 255, truncated.
  static std::string GetColorString(const engine::Color& color);
  // "<color=#RRGGBBAA>data</color>".
  static std::string GetStringWithColorTag(std::string_view data, const engine::Color& color);

  // "3,1,20"; an empty list gives "". Serves lists and fixed arrays alike.
  static std::string GetStringByIntList(std::span<const int> list);
  // Empties the list and appends every non-empty piece; a piece that is not a number is skipped with an
  // error log (the rest of a damaged list survives).
  static void SetIntListByString(std::vector<int>& list, std::string_view data);
  // Element i becomes piece i, or 0 when the piece is missing, empty or not a number (logged); the array
  // keeps its length and surplus pieces are ignored.
  static void SetIntListByString(std::span<int> array, std::string_view data);

  // True when a uniform integer in [0, 100) is below percent: 0 never hits, 100 always.
  static bool IsPercent100(int percent);
  static bool IsHitPercent(int percent);
  // A uniform integer in [0, max); 0 when max is 0 or less.
  static int GetRandomValue(int max);

  static int GetIntValueByBool(bool flag) { return flag ? 1 : 0; }
  static bool IsFlagByInt(int value) { return value != 0; }

  // Decimal text with surrounding blanks and a sign allowed; blank text gives 0. Anything else that is not
  // a 32-bit integer (letters, overflow) gives 0 with an error log.
  // ASCII letters in upper case, other bytes as they are (for case-blind name comparisons).
  static std::string ToUpperAscii(std::string_view text);
  static int StringToInt(std::string_view value);
  // The same without the log; none when the text is not a whole 32-bit integer.
  static std::optional<int> TryStringToInt(std::string_view value);

  static std::string AddNewLineText(std::string_view text, std::string_view addText);

  // The resource path of a picture when it exists; none with an error log otherwise.
  static std::optional<std::string> LoadSprite(std::string_view path);
  // Puts the picture into the image; leaves the image as it is (and logs) when there is none.
  static void ReplaceImageSprite(engine::Image* image, std::string_view path);
  // Usable or not, and the button's text label coloured white or grey.
  static void SetButtonEnable(engine::Node* button, bool isEnable);
  static void SetUIText(engine::Label* label, std::string_view data);
  static void SetUIText(engine::Label* label, Str str);
  static void ChangeFontSizeForEnglish(engine::Label* /*label*/, int /*size*/, float /*lineSpacing*/) {}
};
