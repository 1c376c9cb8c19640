/*
 * Stateless helpers for the rest of the game: numbers to text and back, percent rolls, picture
 * lookup and small changes to buttons and labels. The int-list readers cut a text at its commas
 * and hand the pieces to TryStringToInt, the strict parser that StringToInt also wraps, so bad
 * text ends in an error log and a default value. ReplaceImageSprite goes through LoadSprite first,
 * and the helpers that take a widget pointer accept null.
 */
#include "game/core/Lib.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/PictureInfo.h"
#include "engine/Resources.h"
#include "game/core/Const.h"
#include "game/core/StringData.h"

namespace {

// The range checks come before the cast because converting an out-of-range float to int is
// undefined. The product is cut, not rounded: 0.5 gives 127.
int ColorByte(float component) {
  if (!(component > 0.0f)) return 0;  // also NaN
  if (component >= 1.0f) return 255;
  return static_cast<int>(component * 255.0f);
}

// The pieces are views into data and must not outlive it. Empty pieces are kept, so "3,,20" gives
// three pieces and the position of each one still counts.
std::vector<std::string_view> SplitComma(std::string_view data) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = data.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(data.substr(start));
      return pieces;
    }
    pieces.push_back(data.substr(start, comma - start));
    start = comma + 1;
  }
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Depth first, with the node itself before its children, so the first label in child order wins.
// The pointer refers to the label held inside the node and is not owned by the caller.
engine::Label* FindLabel(engine::Node& node) {
  if (node.label) return &*node.label;
  for (const auto& child : node.Children()) {
    if (auto* label = FindLabel(*child)) return label;
  }
  return nullptr;
}

}  // namespace

std::string Lib::GetColorString(const engine::Color& color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "#";
  for (float component : {color.r, color.g, color.b, color.a}) {
    const int value = ColorByte(component);
    // The high four bits come first: 127 gives '7' (127 >> 4) and then 'F' (127 & 15).
    out += kHex[value >> 4];
    out += kHex[value & 15];
  }
  return out;
}

std::string Lib::GetStringWithColorTag(std::string_view data, const engine::Color& color) {
  return "<color=" + GetColorString(color) + ">" + std::string(data) + "</color>";
}

std::string Lib::GetStringByIntList(std::span<const int> list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(list[i]);
  }
  return out;
}

void Lib::SetIntListByString(std::vector<int>& list, std::string_view data) {
  list.clear();
  if (data.empty()) return;
  for (std::string_view piece : SplitComma(data)) {
    // Dropping an empty piece moves the later ones forward: "3,,20" gives a list of two numbers.
    if (piece.empty()) continue;
    if (auto value = TryStringToInt(piece)) {
      list.push_back(*value);
    } else {
      engine::Log::Error("SetIntListByString: skipped a piece that is not a number: \"" + std::string(piece) +
                         "\" in \"" + std::string(data) + "\"");
    }
  }
}

void Lib::SetIntListByString(std::span<int> array, std::string_view data) {
  const std::vector<std::string_view> pieces =
      data.empty() ? std::vector<std::string_view>{} : SplitComma(data);
  // Unlike in the list version, an empty piece keeps its place: "3,,20" read into four elements
  // gives 3, 0, 20, 0.
  for (std::size_t i = 0; i < array.size(); ++i) {
    array[i] = 0;
    if (i >= pieces.size() || pieces[i].empty()) continue;
    if (auto value = TryStringToInt(pieces[i])) {
      array[i] = *value;
    } else {
      engine::Log::Error("SetIntListByString: piece " + std::to_string(i) + " is not a number: \"" +
                         std::string(pieces[i]) + "\" in \"" + std::string(data) + "\"");
    }
  }
}

bool Lib::IsPercent100(int percent) { return engine::Random::Get().Range(0, 100) < percent; }

bool Lib::IsHitPercent(int percent) { return IsPercent100(percent); }

int Lib::GetRandomValue(int max) {
  if (max <= 0) return 0;
  return engine::Random::Get().Range(0, max);
}

std::optional<int> Lib::TryStringToInt(std::string_view value) {
  std::string_view text = Trim(value);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The sign is already off, so a digit must follow. Without this check from_chars would take a
  // second minus and "--5" would pass.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::int64_t magnitude = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // The pointer test refuses trailing text such as "12abc", where from_chars stops early without
  // an error.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  const std::int64_t signedValue = negative ? -magnitude : magnitude;
  // The 64-bit magnitude lets -2147483648 through, although its positive form does not fit an int,
  // while 2147483648 is refused here.
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return std::nullopt;
  return static_cast<int>(signedValue);
}

int Lib::StringToInt(std::string_view value) {
  // TryStringToInt gives none for blank text too, so this test is what keeps blank text out of the
  // error log.
  if (Trim(value).empty()) return 0;
  if (auto parsed = TryStringToInt(value)) return *parsed;
  engine::Log::Error("StringToInt: exception " + std::string(value) + "\n" +
                     "not a decimal 32-bit integer");
  return 0;
}

std::string Lib::AddNewLineText(std::string_view text, std::string_view addText) {
  if (text.empty()) return std::string(addText);
  return std::string(text) + "\n" + std::string(addText);
}

std::optional<std::string> Lib::LoadSprite(std::string_view path) {
  // PictureInfo also finds the dense files ("Name@3x.png") that the plain resolver does not.
  if (engine::Resources::IsSafePath(path) && engine::PictureInfo::Exists(path)) {
    return std::string(path);
  }
  engine::Log::Error("LoadSprite: no image = " + std::string(path));
  return std::nullopt;
}

void Lib::ReplaceImageSprite(engine::Image* image, std::string_view path) {
  // The lookup runs before the null test on image, so a missing picture is logged even when there
  // is no image to change.
  auto sprite = LoadSprite(path);
  if (!sprite) {
    engine::Log::Error("ReplaceImageSprite: no image = " + std::string(path));
    return;
  }
  if (image != nullptr) image->sprite = *sprite;
}

void Lib::SetButtonEnable(engine::Node* button, bool isEnable) {
  if (button == nullptr) return;
  // A node without a button part still gets its label recoloured, and only the first label found
  // changes.
  if (button->button) button->button->interactable = isEnable;
  if (auto* label = FindLabel(*button)) {
    label->color = isEnable ? Const::colorButtonTextEnable : Const::colorButtonTextDisable;
  }
}

void Lib::SetUIText(engine::Label* label, std::string_view data) {
  if (label != nullptr) label->text = std::string(data);
}

void Lib::SetUIText(engine::Label* label, Str str) { SetUIText(label, StringData::Get(str)); }

std::string Lib::ToUpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}
