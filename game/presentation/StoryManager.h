#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/Task.h"
#include "game/presentation/SoundManager.h"

namespace engine {
class Node;
}
class SceneFadeManager;

// A scene of full-screen story panels: each fades in, stays for a while or until a tap, and fades out;
// after the last one the scene moves to "Title". A closing panel with its own buttons (panelLastInput)
// stays up instead. Layout fields: "bgm", "loop", "skip" (the tap area's object name), "credits" (the
// closing panel's button back to the title) and "panels", a list of {"panel", "fadeIn", "show", "fadeOut",
// "lastInput", "autoNext"}.
class StoryManager : public engine::Behaviour {
 public:
  struct StoryData {
    engine::Node* panelStory = nullptr;
    float intervalFadeIn = 1.0f;
    float intervalShow = 5.0f;
    float intervalFadeOut = 0.5f;
    engine::Node* panelLastInput = nullptr;
    bool isAutoNext = true;
  };
  static constexpr const char* kNextScene = "Title";

  StoryManager() = default;
  explicit StoryManager(const nlohmann::json& params);

  void Start() override;

  void OnClickForSkip();
  void OnClickCredits();

  std::vector<StoryData> listStoryData;
  SoundManager::BGM bgm = SoundManager::BGM::Title;
  bool isLoopBGM = true;
  engine::Node* panelForSkip = nullptr;
  SceneFadeManager* sceneFadeManager = nullptr;
  bool isSkipped = false;

 private:
  engine::Task ShowPanels();
  void Bind();

  nlohmann::json params_;
};
