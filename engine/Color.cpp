/*
 * Converts colours between hex text and four floats in 0..1, one byte per component.
 */
#include "engine/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
// Clamped first, so a value outside 0..1 cannot need more than two hex digits. 0.5 gives 127.5,
// which rounds to 128.
int Byte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::optional<Color> Color::Parse(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts at 1, so the seven-character form, which fills only three parts, is opaque.
  float parts[4] = {1, 1, 1, 1};
  // A text of 7 characters gives i = 0..2 and one of 9 gives 0..3, so the low digit at 2 + i * 2
  // stays inside the text.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Color{parts[0], parts[1], parts[2], parts[3]};
}

std::string Color::ToHex() const {
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", Byte(r), Byte(g), Byte(b), Byte(a));
  return buffer;
}

}  // namespace engine
