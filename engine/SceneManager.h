#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Scene.h"

namespace engine {

// Scenes registered by name and loaded by name. A load asked for during a frame happens before the next
// frame starts, so the scene that asked finishes its frame. State that outlives scenes lives outside them
// (the game's singletons).
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static SceneManager& Get();

  void Register(std::string name, Builder builder);
  bool Has(std::string_view name) const;

  // Asks for the scene of that name; an unknown name logs an error and keeps the current scene.
  bool LoadScene(std::string_view name);
  Scene* Current() { return current_.get(); }
  const std::string& PendingScene() const { return pending_; }

  // Switches to a pending scene, then steps the current one by one frame, then the persistent sequences.
  void Step(double deltaSeconds);

  // Sequences that outlive scenes (the sound player's delayed stops and fades). Each has an owner that
  // cancels it (Sequencer::CancelOwner); their clock is the run's game time, advanced by Step.
  Sequencer& PersistentSequences() { return persistent_; }
  double RunTime() const { return runTime_; }
  // Switches to a pending scene now (used at start and by tests).
  void ApplyPendingLoad();
  // Loads the scene now and starts its behaviours, so it takes presses before its first frame (the
  // runner's load-scene: a tap on the next line must reach the new screen). False for an unknown name.
  bool LoadNow(std::string_view name);
  // The registered scene names, in order.
  std::vector<std::string> Names() const;
  void Unload();
  void ClearRegistry();

 private:
  std::map<std::string, Builder, std::less<>> builders_;
  std::unique_ptr<Scene> current_;
  std::string pending_;
  Sequencer persistent_;
  double runTime_ = 0.0;
  std::uint64_t runFrame_ = 0;
};

}  // namespace engine
