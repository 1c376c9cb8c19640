/*
 * Turns a number from JSON into a float within given bounds; a bad one is logged and the caller's
 * fallback is used instead.
 */
#include "engine/TuningValue.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {
// Shortens the six decimals of std::to_string for the log: 0.500000 gives 0.5. Stopping at the
// point keeps 10.000000 as 10, not 1.
std::string Text(float value) {
  std::string text = std::to_string(value);
  while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.')) {
    const bool point = text.back() == '.';
    text.pop_back();
    if (point) break;
  }
  return text;
}
}  // namespace

float TuningValue::Read(const nlohmann::json& value, float fallback, float min, float max, std::string_view where) {
  if (!value.is_number()) {
    Log::Error(std::string(where) + ": must be a number");
    return fallback;
  }
  const double number = value.get<double>();
  // Tested as a double, before narrowing, so 1e300 is refused rather than cast to float.
  if (!std::isfinite(number) || number < min || number > max) {
    Log::Error(std::string(where) + ": out of range (" + Text(min) + " to " + Text(max) + ")");
    return fallback;
  }
  return static_cast<float>(number);
}

float TuningValue::Field(const nlohmann::json& params, std::string_view key, float fallback, float min, float max,
                         std::string_view owner) {
  // Absence is silent, but a key present with null goes on to Read and is logged.
  if (!params.is_object()) return fallback;
  const auto it = params.find(key);
  if (it == params.end()) return fallback;
  return Read(*it, fallback, min, max, std::string(owner) + "." + std::string(key));
}

}  // namespace engine
