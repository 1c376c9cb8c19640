/*
 * Fills numbered placeholders and writes numbers as text. Apply and Placeholders share
 * ReadPlaceholder, so both agree on what a placeholder is. The number functions start from the
 * shortest text std::to_chars gives; Fixed then rounds that text digit by digit, so binary
 * fractions do not disturb the result.
 */
#include "game/core/TextFormat.h"

#include <charconv>
#include <cmath>

int TextFormat::ReadPlaceholder(std::string_view pattern, std::size_t at, std::size_t& length) {
  std::size_t i = at + 1;
  int index = 0;
  int digits = 0;
  while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
    // The cap keeps index at 999 or less, so it cannot overflow; "{0001}" is therefore no
    // placeholder.
    if (++digits > MaxIndexDigits) return -1;
    index = index * 10 + (pattern[i] - '0');
    ++i;
  }
  if (digits == 0 || i >= pattern.size() || pattern[i] != '}') return -1;
  // Set only on success and counts both braces: "{12}" gives 4.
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
    // Also reached by a '{' that is no usable placeholder: just the brace is copied, and the scan
    // goes on behind it.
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
      // One less than the length, because the loop's own ++i adds the last step.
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

namespace {

// Rounds the fixed-point text of a finite number ("-12.345") to `decimals` digits, half away from zero.
std::string RoundDecimalText(std::string_view text, int decimals) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  std::string whole(text.substr(0, point));
  std::string fraction(point == std::string_view::npos ? std::string_view{} : text.substr(point + 1));
  const auto keep = static_cast<std::size_t>(decimals);
  // Must be read before resize cuts the digit off. Only the first dropped digit decides: 12.345 at
  // two digits looks at the 5 and gives 12.35.
  const bool roundUp = fraction.size() > keep && fraction[keep] >= '5';
  fraction.resize(keep, '0');
  // Joined without the point so that a carry can cross it: 9.96 at one digit becomes "99", then
  // "100", and prints as "10.0".
  std::string digits = whole + fraction;
  if (roundUp) {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');
    } else {
      ++digits[i - 1];
    }
  }
  // Counted from the right, since a carry may have added a digit in front.
  const std::size_t wholeSize = digits.size() - keep;
  std::string out = digits.substr(0, wholeSize);
  if (keep > 0) out += "." + digits.substr(wholeSize);
  // Tested after rounding: -0.04 at one digit is "0.0" and loses its sign.
  const bool zero = out.find_first_not_of("0.") == std::string::npos;
  return negative && !zero ? "-" + out : out;
}

template <typename T>
std::string FixedOf(T value, int decimals) {
  decimals = decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
  // Infinities and NaN have no digits to round, so they leave before the digit code.
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  // Fixed notation has no exponent: the largest double takes 309 digits, far more than the buffer
  // in Shortest holds.
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return RoundDecimalText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), decimals);
}

}  // namespace

std::string TextFormat::Fixed(float value, int decimals) { return FixedOf(value, decimals); }
std::string TextFormat::Fixed(double value, int decimals) { return FixedOf(value, decimals); }
