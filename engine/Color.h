#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// An RGBA colour with components in 0..1.
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  // "#RRGGBB" or "#RRGGBBAA" (hex digits, either case); none for anything else.
  static std::optional<Color> Parse(std::string_view text);
  std::string ToHex() const;  // "#RRGGBBAA", upper case
  bool operator==(const Color&) const = default;
};

}  // namespace engine
