#pragma once
#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"

// Removes its object `interval` seconds after it starts. Layout field: "interval".
class AutoDestroy : public engine::Behaviour {
 public:
  AutoDestroy() = default;
  explicit AutoDestroy(const nlohmann::json& params);
  void Start() override;

  float interval = 2.0f;
};
