#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/Task.h"

namespace engine {
class Node;
}

// The scene's black cover (its child "ImageFade"), found by the object name "SceneFadeManager". A scene
// starts covered and fades in. Fades step every intervalTick seconds; several may run at once, each with
// its own callback, and all of them stop with the scene. The newest fade alone draws the cover (a fade-out
// asked for during the scene's opening fade-in takes over from there); older ones keep their time and
// still call back. A fade-out never lowers the cover: a second one asked for while one runs keeps the
// cover rising, so the first still ends (and changes scene) fully covered.
class SceneFadeManager : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  SceneFadeManager() = default;
  // Layout fields: "fadeIn", "fadeOut" (seconds).
  explicit SceneFadeManager(const nlohmann::json& params);

  static SceneFadeManager* GetInstance();
  // Moves the scene's cover in front of everything beside it, as windows opened later would otherwise
  // draw over it (a dialog lit up over a black screen). Dialogs and popups call it when they open; the
  // cover checks it every frame for anything else.
  static void KeepInFront();

  void Start() override;
  void Update(float deltaSeconds) override;

  void FadeIn(float interval, Callback callback = {});
  void FadeOut(float interval, Callback callback = {});
  void MoveScene(const std::string& sceneName);
  // The running fades jump to their end at their next tick.
  void Skip() { isSkip = true; }

  float GetCoverAlpha() const;
  bool IsCoverShown() const;
  bool IsFading() const { return runningFades_ > 0; }

  engine::Node* imageFade = nullptr;
  static constexpr float kMaxFade = 60.0f;  // seconds: the longest fade a layout may ask for

  float intervalFadeIn = 1.0f;
  float intervalFadeOut = 1.0f;
  float intervalTick = 0.025f;
  bool isSkip = false;

 private:
  engine::Task FadeInSequence(float interval, Callback callback);
  engine::Task FadeOutSequence(float interval, Callback callback);
  void SetCover(float alpha, bool shown);
  void DrawCover(std::uint64_t fade, float alpha, bool shown);  // only the newest fade draws
  void DrawCoverOut(std::uint64_t fade, float alpha);           // fade-outs only raise the cover
  void FindCover();

  int runningFades_ = 0;
  std::uint64_t coverFade_ = 0;  // the fade that draws the cover
  bool newestIsFadeOut_ = false;
};
