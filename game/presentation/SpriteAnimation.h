#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/FrameAnimationData.h"
#include "engine/Task.h"
#include "game/presentation/SoundManager.h"

namespace engine {
class Node;
}

// A frame animation from Anims/<name>.json shown under a canvas. One run waits intervals[0] to
// intervals[n-1] once each: frame 0 stays up through the first two waits, the last frame goes up as the
// run finishes. A looping run goes from the last frame to frame 0 and waits intervals[1] next.
class SpriteAnimation : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static SpriteAnimation* Show(engine::Node* canvas, const std::string& name, Callback onFinished = {},
                               float posX = 0.0f);
  // As Show; with imagePath the animation carries that picture too (child "ImageItem"), drawn at three
  // times its pixel size.
  static SpriteAnimation* ShowItemImage(engine::Node* canvas, const std::string& name, const std::string& imagePath,
                                        Callback onFinished = {}, float posX = 0.0f);

  SpriteAnimation() = default;
  // Layout field: "anim" (the resource under Anims/), loaded when the object starts.
  explicit SpriteAnimation(std::string animResource) : resource(std::move(animResource)) {}

  void Setup(const engine::FrameAnimationData& data);
  void Start() override;

  void PlayAnimation();
  void StopAnimation() { isBreak = true; }
  void RemoveAnimation();
  void SetPosY(float y);
  float GetAnimationSecond() const;
  bool IsRunning() const { return running_; }
  const std::string& CurrentFrame() const;

  std::vector<std::string> clip;
  std::vector<float> intervals;
  bool isLoop = false;
  bool destroyOnFinished = true;
  bool isBreak = false;
  bool isAutoStart = true;
  SoundManager::SE se = SoundManager::SE::Max;
  std::vector<Callback> onFinished;
  engine::Node* animTargetImage = nullptr;
  int currentClip = 0;
  float width = 0.0f;  // 0: each frame's own size
  float height = 0.0f;
  std::string resource;

 private:
  engine::Task StartAnimation();
  void ShowFrame(int index);
  void Finish();

  bool running_ = false;
  bool startRequested_ = false;
};
