/*
 * Runs fades on one node's picture, one at a time, each known by a number. Fade ends the running
 * one, takes a new number and either sets the alpha at once or starts Run, which steps it after
 * each wait. End clears the state and calls back, and ignores numbers that no longer own the
 * picture.
 */
#include "game/presentation/ImageFader.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

ImageFader& ImageFader::Of(engine::Node& node) {
  if (auto* fader = node.GetBehaviour<ImageFader>()) return *fader;
  return *node.AddBehaviour<ImageFader>();
}

float ImageFader::Alpha() const {
  const engine::Node& node = GetNode();
  return node.image ? node.image->color.a : 1.0f;
}

void ImageFader::SetAlpha(float alpha) {
  engine::Node& node = GetNode();
  if (!node.image) node.AddImage();
  node.image->color.a = std::clamp(alpha, 0.0f, 1.0f);
}

void ImageFader::Fade(float target, float seconds, Callback onEnd, float tick) {
  target = std::clamp(target, 0.0f, 1.0f);
  // The fade it replaces calls back first (and so does one that such a callback starts).
  for (int i = 0; i < 8 && running_ != 0; ++i) End(running_);
  const std::uint64_t fade = ++next_;
  running_ = fade;
  onEnd_ = std::move(onEnd);
  // Here the callback runs before Fade returns.
  if (seconds <= 0.0f || tick <= 0.0f || Alpha() == target) {
    SetAlpha(target);
    End(fade);
    return;
  }
  StartSequence(Run(fade, target, seconds, tick));
}

engine::Task ImageFader::Run(std::uint64_t fade, float target, float seconds, float tick) {
  const float start = Alpha();
  // The small subtraction keeps a quotient a hair above 10 from becoming 11 steps; 0.12 s at a
  // tick of 0.05 is 2.4, so 3 steps.
  const int steps = std::max(1, static_cast<int>(std::ceil(seconds / tick - 1e-4f)));
  const float step = (target - start) / (seconds / tick);
  for (int k = 1; k <= steps; ++k) {
    co_await engine::Wait{tick};
    if (running_ != fade) co_return;  // taken over by a newer fade
    const float alpha = std::clamp(start + step * static_cast<float>(k), 0.0f, 1.0f);
    const bool reached = step >= 0.0f ? alpha >= target : alpha <= target;
    SetAlpha(reached || k == steps ? target : alpha);
    if (reached) break;
  }
  End(fade);
}

void ImageFader::End(std::uint64_t fade) {
  if (running_ != fade) return;
  running_ = 0;
  // State is cleared before the call because the callback may start another fade on this object.
  Callback done = std::move(onEnd_);
  onEnd_ = {};
  if (done) done();
}
