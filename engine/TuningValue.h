#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Numbers that data files hand the code (layout fields, behaviours' tuning values, animation timings),
// range-checked where they are read: a value that is not a number or lies outside [min, max] is logged
// with where it stands and the range, and the default is kept. So a slip like 1e30 seconds never
// reaches a conversion or a loop that cannot take it.
class TuningValue {
 public:
  static float Read(const nlohmann::json& value, float fallback, float min, float max, std::string_view where);
  // params[key] when present (a behaviour's tuning value), read as above; the fallback when absent.
  static float Field(const nlohmann::json& params, std::string_view key, float fallback, float min, float max,
                     std::string_view owner);
};

}  // namespace engine
