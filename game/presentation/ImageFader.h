#pragma once
#include <cstdint>
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Task.h"

namespace engine {
class Node;
}

// Fades the alpha of one node's picture. Every `tick` seconds the alpha moves by (target - alpha at the
// start) / (seconds / tick), clamped to 0..1; the fade ends on the step that reaches the target (so a fade
// whose step rounds away in floats still ends) and then calls back. Fades of the same picture do not fight:
// a new one takes over from the alpha reached, and the fade it replaces ends at once and calls back, so a
// sequence waiting on it never hangs. A fade of 0 seconds or less sets the alpha at once.
class ImageFader : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;
  static constexpr float DefaultTick = 0.05f;

  // The fader of that node, added on first use.
  static ImageFader& Of(engine::Node& node);

  void Fade(float target, float seconds, Callback onEnd = {}, float tick = DefaultTick);
  bool IsFading() const { return running_ != 0; }
  float Alpha() const;
  void SetAlpha(float alpha);

 private:
  engine::Task Run(std::uint64_t fade, float target, float seconds, float tick);
  void End(std::uint64_t fade);

  std::uint64_t next_ = 0;
  std::uint64_t running_ = 0;  // the fade that owns the picture now; 0 for none
  Callback onEnd_;
};
