#include "game/core/TextFormat.h"

#include <charconv>

int TextFormat::ReadPlaceholder(std::string_view pattern, std::size_t at, std::size_t& length) {
  std::size_t i = at + 1;
  int index = 0;
  int digits = 0;
  while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
    if (++digits > MaxIndexDigits) return -1;
    index = index * 10 + (pattern[i] - '0');
    ++i;
  }
  if (digits == 0 || i >= pattern.size() || pattern[i] != '}') return -1;
  length = i + 1 - at;
  return index;
}

std::string TextFormat::Apply(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      std::size_t length = 0;
      const int index = ReadPlaceholder(pattern, i, length);
      if (index >= 0 && static_cast<std::size_t>(index) < args.size()) {
        out += args[static_cast<std::size_t>(index)];
        i += length;
        continue;
      }
    }
    out += pattern[i++];
  }
  return out;
}

std::set<int> TextFormat::Placeholders(std::string_view text) {
  std::set<int> found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') continue;
    std::size_t length = 0;
    const int index = ReadPlaceholder(text, i, length);
    if (index >= 0) {
      found.insert(index);
      i += length - 1;
    }
  }
  return found;
}

namespace {
template <typename T>
std::string Shortest(T value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string TextFormat::ToText(double value) { return Shortest(value); }
std::string TextFormat::ToText(float value) { return Shortest(value); }
