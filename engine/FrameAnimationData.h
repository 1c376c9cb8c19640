#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A frame animation resource: Anims/<path>.json with
//   {"frames": ["Images/Effect/Hit01", ...], "intervals": [0.1, ...], "loop": false,
//    "destroyOnFinished": true, "autoStart": true, "se": "Damage", "size": [240, 240]}
// frames and intervals pair up one to one; the other fields are optional.
struct FrameAnimationData {
  std::vector<std::string> frames;
  std::vector<float> intervals;
  bool loop = false;
  bool destroyOnFinished = true;
  bool autoStart = true;
  std::string se;     // name of the sound effect played at the start; empty for none
  float width = 0.0f;  // 0: the frame picture's own size
  float height = 0.0f;

  // None (with an error log naming the file) when missing or malformed.
  static std::optional<FrameAnimationData> Load(std::string_view resourcePath);
  static std::optional<FrameAnimationData> Parse(std::string_view text, std::string_view source);
};

}  // namespace engine
