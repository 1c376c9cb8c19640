#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"

namespace engine {
class Node;
}

// Cycles a picture through patterns: pattern 0, 1, ..., n-1, then imageFirst's own picture, each for
// intervalNextImage. imageReplace is what is drawn; imageFirst stops being drawn when it starts.
// Layout fields: "first", "replace" (child names; default this object), "patterns", "interval".
class ImageAnimation : public engine::Behaviour {
 public:
  ImageAnimation() = default;
  explicit ImageAnimation(const nlohmann::json& params);

  void Start() override;
  void Update(float deltaSeconds) override;

  engine::Node* imageFirst = nullptr;
  engine::Node* imageReplace = nullptr;
  std::vector<std::string> spritePatterns;
  static constexpr float kMinInterval = 0.01f;  // seconds: a layout's interval below this is refused

  float intervalNextImage = 0.25f;
  int index = 0;
  float interval = 0.0f;

 private:
  std::string firstName_;
  std::string replaceName_;
  std::string firstSprite_;
};
