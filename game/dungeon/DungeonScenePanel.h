#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "game/dungeon/DungeonSceneHost.h"

namespace engine {
class Node;
}
class DungeonScenarioManager;

// The panel the dungeon's scenes play on, over the dungeon and the battle (the object "PanelScenario" of
// the town screen, hidden while no scene runs): a shade that holds the screen behind it, the speaking
// character, a message window with the speaker's name plate and two choice buttons. It owns the scene
// interpreter; the battle reaches it through its scene seam (StartScenario).
//
// Children found by name: ImageScenarioChara, TextScenarioMessage, PanelScenarioSpeaker with
// TextScenarioSpeaker, ButtonScenario1 and ButtonScenario2 (each with its caption "Text").
class DungeonScenePanel : public engine::Behaviour, public DungeonSceneHost {
 public:
  static constexpr const char* kObjectName = "PanelScenario";

  DungeonScenePanel();
  ~DungeonScenePanel() override;

  // The panel of the current scene, or null.
  static DungeonScenePanel* GetInstance();
  // Runs a scene from `label`; `done` runs when it ends (at once, logged, without a panel).
  static void Run(const std::string& label, std::function<void()> done);

  void Start() override;
  DungeonScenarioManager& Manager();

  // ---- DungeonSceneHost ------------------------------------------------------------------------
  void SetVisible(bool isVisible) override;
  void SetMessage(const std::string& text) override;
  void SetCharaImage(const std::string& path) override;
  void SetChoice(int index, const std::string& text, bool isGray) override;
  void ClearChoices() override;
  void EnableChoices() override;
  void UpdateStatus() override;
  void PlayBGM(const std::string& name) override;

 private:
  void Bind();

  std::unique_ptr<DungeonScenarioManager> manager;
  engine::Node* imageCharacter = nullptr;
  engine::Node* textMessage = nullptr;
  engine::Node* panelSpeaker = nullptr;
  engine::Node* textSpeaker = nullptr;
  std::array<engine::Node*, 2> buttons{};
  std::array<bool, 2> isGray{};
  bool bound = false;
};
