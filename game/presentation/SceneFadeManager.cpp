/*
 * Runs the black cover as coroutines that each carry a number, drawn from coverFade_ when they
 * begin. Every draw goes through DrawCover or DrawCoverOut, which compare that number with the
 * newest one and drop what an overtaken fade may no longer paint. The overtaken fade keeps
 * ticking, so its callback still comes. Start covers the scene and opens it with a fade-in;
 * MoveScene closes it with a fade-out whose callback loads the next scene.
 */
#include "game/presentation/SceneFadeManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/TuningValue.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace {
// Step counts from interval / tick, robust to the tick's rounding (1 / 0.025 is 40, not 39.999...).
// Callers in code are held to the layouts' range, so the count always fits an int.
int WholeSteps(float interval, float tick) {
  const double steps = std::floor(static_cast<double>(interval) / tick + 1e-6);
  return static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(SceneFadeManager::kMaxFade) / tick));
}
}  // namespace

SceneFadeManager::SceneFadeManager(const nlohmann::json& params) {
  intervalFadeIn = engine::TuningValue::Field(params, "fadeIn", intervalFadeIn, 0.0f, kMaxFade, "SceneFadeManager");
  intervalFadeOut = engine::TuningValue::Field(params, "fadeOut", intervalFadeOut, 0.0f, kMaxFade, "SceneFadeManager");
}

SceneFadeManager* SceneFadeManager::GetInstance() {
  engine::Scene* scene = engine::SceneManager::Get().Current();
  // Null without a scene or without such an object, so callers must test the result as KeepInFront
  // does.
  return scene != nullptr ? scene->FindBehaviour<SceneFadeManager>("SceneFadeManager") : nullptr;
}

void SceneFadeManager::KeepInFront() {
  if (SceneFadeManager* fade = GetInstance()) fade->Update(0.0f);
}

void SceneFadeManager::Update(float) {
  engine::Node& self = GetNode();
  const engine::Node* parent = self.Parent();
  // With five children the front place is index 4, and 4 + 1 equals the size, so nothing moves.
  // The test spares a reorder on every frame.
  if (parent != nullptr && self.SiblingIndex() + 1 != static_cast<int>(parent->Children().size())) {
    self.SetAsLastSibling();
  }
}

void SceneFadeManager::FindCover() {
  if (imageFade != nullptr) return;
  imageFade = GetNode().FindChild("ImageFade");
  if (imageFade == nullptr) {
    // A cover of our own, so a scene without one still fades.
    imageFade = &GetNode().CreateChild("ImageFade");
    imageFade->rect = engine::RectTransform::Stretch();
  }
  if (!imageFade->image) imageFade->AddImage().color = {0.0f, 0.0f, 0.0f, 1.0f};
}

void SceneFadeManager::Start() {
  FindCover();
  // Covers the scene at once; the sequence started below takes over from full black.
  SetCover(1.0f, true);
  FadeIn(intervalFadeIn);
}

void SceneFadeManager::SetCover(float alpha, bool shown) {
  FindCover();
  imageFade->image->color = {0.0f, 0.0f, 0.0f, std::clamp(alpha, 0.0f, 1.0f)};
  imageFade->SetActive(shown);
}

void SceneFadeManager::DrawCover(std::uint64_t fade, float alpha, bool shown) {
  if (fade == coverFade_) SetCover(alpha, shown);
}

void SceneFadeManager::DrawCoverOut(std::uint64_t fade, float alpha) {
  // While fade-outs are the newest fades, every one of them raises the cover and none lowers it.
  if (fade != coverFade_ && !newestIsFadeOut_) return;
  // A fade-out begun while a fade-in stands at 0.6 keeps 0.6 until its own steps pass that value,
  // so the screen does not flash bright. A hidden cover counts as 0.
  SetCover(std::max(alpha, IsCoverShown() ? GetCoverAlpha() : 0.0f), true);
}

float SceneFadeManager::GetCoverAlpha() const {
  return imageFade != nullptr && imageFade->image ? imageFade->image->color.a : 0.0f;
}

bool SceneFadeManager::IsCoverShown() const { return imageFade != nullptr && imageFade->IsActiveSelf(); }

void SceneFadeManager::FadeIn(float interval, Callback callback) {
  StartSequence(FadeInSequence(interval, std::move(callback)));
}

void SceneFadeManager::FadeOut(float interval, Callback callback) {
  StartSequence(FadeOutSequence(interval, std::move(callback)));
}

void SceneFadeManager::MoveScene(const std::string& sceneName) {
  FadeOut(intervalFadeOut, [sceneName] { engine::SceneManager::Get().LoadScene(sceneName); });
}

engine::Task SceneFadeManager::FadeInSequence(float interval, Callback callback) {
  ++runningFades_;
  // Clears an earlier Skip, which would otherwise end this fade at its first tick.
  isSkip = false;
  const std::uint64_t fade = ++coverFade_;
  newestIsFadeOut_ = false;
  DrawCover(fade, 1.0f, true);
  // A fade of no length jumps to its end.
  if (interval > 0.0f && intervalTick > 0.0f) {
    // One step more than the division gives: 1 s at 0.025 s makes 41 steps, and max holds the
    // surplus one at 0.
    const int count = WholeSteps(interval, intervalTick) + 1;
    const float step = 1.0f / (interval / intervalTick);
    for (int k = 1; k <= count; ++k) {
      DrawCover(fade, std::max(0.0f, 1.0f - step * static_cast<float>(k)), true);
      co_await engine::Wait{intervalTick};
      if (isSkip) break;
    }
  }
  DrawCover(fade, 0.0f, true);
  // The clear cover stands for one tick before it is hidden.
  co_await engine::Wait{intervalTick};
  DrawCover(fade, 0.0f, false);
  // Lowered before the callback, so IsFading no longer counts this fade there.
  --runningFades_;
  if (callback) callback();
}

engine::Task SceneFadeManager::FadeOutSequence(float interval, Callback callback) {
  ++runningFades_;
  isSkip = false;
  const std::uint64_t fade = ++coverFade_;
  newestIsFadeOut_ = true;
  // Drawing 0 shows a hidden cover without darkening it; one already part dark keeps its alpha.
  DrawCoverOut(fade, 0.0f);
  if (interval > 0.0f && intervalTick > 0.0f) {
    const int count = WholeSteps(interval, intervalTick);
    const float step = 1.0f / (interval / intervalTick);
    for (int k = 1; k <= count; ++k) {
      DrawCoverOut(fade, std::min(step * static_cast<float>(k), 1.0f));
      co_await engine::Wait{intervalTick};
      if (isSkip) break;
    }
  }
  DrawCoverOut(fade, 1.0f);
  // Full black gets a tick on screen before the callback, so MoveScene changes scene behind it.
  // The cover stays up afterwards.
  co_await engine::Wait{intervalTick};
  --runningFades_;
  if (callback) callback();
}
