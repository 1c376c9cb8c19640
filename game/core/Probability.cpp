/*
 * Turns a percent into a hit or a miss by comparing one random integer with a threshold. Floating
 * percents are first written as decimal text, and range and threshold are built from its digits in
 * integer arithmetic; int percents are compared directly. Each path makes one draw, even where the
 * answer is already settled.
 */
#include "game/core/Probability.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "engine/Random.h"

namespace {

// The roll on a percent given as its shortest fixed-point decimal text ("12.5", "0.29", "-3").
bool DetectFromDecimalText(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  if (fraction.size() > static_cast<std::size_t>(Probability::MaxDecimalDigits)) {
    fraction = fraction.substr(0, static_cast<std::size_t>(Probability::MaxDecimalDigits));
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);

  std::int64_t scale = 1;
  for (std::size_t i = 0; i < fraction.size(); ++i) scale *= 10;
  const std::int64_t range = 100 * scale;  // at most 10^8: an int draw

  // Whole parts of 100 or more always hit; negative percents never do. Both still take their draw.
  std::int64_t threshold = 0;
  if (!negative) {
    if (whole.size() > 3) {
      threshold = range;
    } else {
      std::int64_t wholeValue = 0;
      std::from_chars(whole.data(), whole.data() + whole.size(), wholeValue);
      std::int64_t fractionValue = 0;
      // Leading zeros count through scale: 2.05 gives 2 * 100 + 5 = 205 of 10000. An empty
      // fraction fails to parse and leaves 0.
      std::from_chars(fraction.data(), fraction.data() + fraction.size(), fractionValue);
      threshold = wholeValue >= 100 ? range : wholeValue * scale + fractionValue;
    }
  }
  const int draw = engine::Random::Get().Range(0, static_cast<int>(range));
  return draw < threshold;
}

// Instantiated per type because 0.29f widened to double prints as 0.28999999..., which would be
// cut to 289999 of 10^8.
template <typename T>
bool DetectFromFloating(T percent) {
  if (std::isnan(percent)) {
    engine::Random::Get().Range(0, 100);
    return false;
  }
  // Written as text, infinity would parse as 0 and miss, so its sign decides here.
  if (std::isinf(percent)) {
    engine::Random::Get().Range(0, 100);
    return percent > 0;
  }
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::fixed);
  if (result.ec != std::errc()) {  // a percent too long to write is far beyond 100
    engine::Random::Get().Range(0, 100);
    return percent > 0;
  }
  return DetectFromDecimalText(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

}  // namespace

bool Probability::DetectFromPercent(float percent) { return DetectFromFloating(percent); }

bool Probability::DetectFromPercent(double percent) { return DetectFromFloating(percent); }

// Relies on the exclusive upper bound: 100 hits on every draw, 0 on none.
bool Probability::DetectFromPercent(int percent) { return engine::Random::Get().Range(0, 100) < percent; }
