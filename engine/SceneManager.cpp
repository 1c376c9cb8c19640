/*
 * Keeps the registered scene builders and the one current scene, and drives the frame for both the
 * scene and the sequences that outlive it. LoadScene merely notes a name; ApplyPendingLoad does
 * the switch at the start of a step, or at once through LoadNow.
 */
#include "engine/SceneManager.h"

#include "engine/InputDispatcher.h"
#include "engine/Log.h"

namespace engine {

SceneManager& SceneManager::Get() {
  static SceneManager manager;
  return manager;
}

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::Has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) {
    Log::Error("LoadScene: unknown scene = " + std::string(name));
    return false;
  }
  pending_ = std::string(name);
  return true;
}

void SceneManager::ApplyPendingLoad() {
  // A builder may itself ask for another scene, which the next round loads. The limit ends a cycle
  // of scenes redirecting to each other, leaving the last request pending.
  for (int guard = 0; guard < 8 && !pending_.empty(); ++guard) {
    const std::string name = std::move(pending_);
    // A moved-from string has unspecified content. Clearing it now, before the builder runs, also
    // keeps a request made by the builder.
    pending_.clear();
    InputDispatcher::Get().Reset();
    current_.reset();  // the old scene goes first: its behaviours see OnDestroy
    auto scene = std::make_unique<Scene>(name);
    Scene* raw = scene.get();
    // Made current before building, so code called by the builder can reach the scene through
    // Current().
    current_ = std::move(scene);
    builders_.find(name)->second(*raw);
  }
}

void SceneManager::Step(double deltaSeconds) {
  ApplyPendingLoad();
  runTime_ += deltaSeconds;
  ++runFrame_;
  // Sequences the scene starts during its step thereby count from this frame's time.
  persistent_.BeginFrame(runTime_, runFrame_);
  if (current_) current_->Step(deltaSeconds);
  persistent_.Step(runTime_, runFrame_);
}

bool SceneManager::LoadNow(std::string_view name) {
  if (!LoadScene(name)) return false;
  ApplyPendingLoad();
  if (current_) current_->StartBehaviours();
  return true;
}

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, builder] : builders_) names.push_back(name);
  return names;
}

void SceneManager::Unload() {
  InputDispatcher::Get().Reset();
  pending_.clear();
  current_.reset();
}

void SceneManager::ClearRegistry() {
  Unload();
  builders_.clear();
}

}  // namespace engine
