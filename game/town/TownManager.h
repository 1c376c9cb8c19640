#pragma once
#include <array>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "Str.h"
#include "engine/Behaviour.h"
#include "engine/Task.h"
#include "game/data/Entity_DungeonData.h"
#include "game/dungeon/TownScreen.h"
#include "game/presentation/SoundManager.h"
#include "game/town/TownData.h"

namespace engine {
class Node;
}
class DungeonController;

// The town screen, on the scene's "Canvas": the background picture (shared with the dungeon), the
// character picture, the message window (through the typing writer "UIMamager"), four choice buttons, the
// bottom bar of five buttons, an input-blocking panel and a full-screen fade panel. The dungeon takes this
// screen over (DungeonController, through TownScreen) and hands it back with SwitchTown.
//
// Children found by name: ImageBG, ImageChara, SelectWindow with ButtonSelect1..ButtonSelect4 (each with a
// Text caption; a choice without text is hidden), MessageWindow (under UIMamager), PanelInputBlock,
// FadeScreen; the bottom bar is UIManager's.
//
// What plugs in: `onSelect` receives the pressed choice (the town's script); RestoreScenario() continues
// the town at the player's town place; SetWindow registers the window of a bottom button (a button without
// a window stays unpressable; the screen's ItemWindow, EquipWindow, QuestWindow, StatusWindow and
// SettingWindow are registered at start); `onClickMove` is the Move button.
class TownManager : public engine::Behaviour, public TownScreen {
 public:
  enum class WindowType : int { Item = 0, Equip = 1, Quest = 2, Status = 3, Setting = 4 };
  static constexpr int WindowTypeCount = 5;
  static constexpr int SelectionCount = 4;
  static constexpr const char* PlaceBadStatusReturn = "ViruzBadStatusReturn";

  TownManager() = default;
  // Layout fields: "intervalFade", "intervalTick" (seconds), "elapsedMinutesMovetown".
  explicit TownManager(const nlohmann::json& params);

  // The town of the current scene, or null.
  static TownManager* GetInstance();

  void Start() override;
  // Scene start: resumes a game saved inside a dungeon there, else continues the town.
  void Init();

  // ---- places and pictures ----------------------------------------------------------------------
  void UpdateBGImage();
  void SetBGImage(const std::string& path);
  void SetCharaImage(const std::string& path);  // an empty path hides the character picture
  static SoundManager::BGM GetBGM(TownData::Place place);

  // ---- messages and choices ---------------------------------------------------------------------
  void SetMessage(const std::string& text, bool isAnimation);
  void SetMessage(Str str, bool isAnimation);
  void SetSelectionText(const std::string& text, int index, bool isGray);
  void EnableSelection();
  void DisableSelection();
  void ClearSelection();
  void OnClickSelectButton(int index);
  void DisableInput(bool isDisable);
  void SetInputDisable(bool isDisable) override;

  // ---- moving and switching ---------------------------------------------------------------------
  void MovePlace(TownData::Place place, bool isElapseTime, bool isFade, std::function<void()> action);
  void SwitchPlace(TownData::Place place);
  // Generates the dungeon afresh and walks into it, starting at area startIndex, or at the first start
  // of startFloor when that is above 0 (a tester's jump). False (logged) when the dungeon cannot be built.
  bool SwitchTownToDungeon(const Entity_DungeonData::Param* dungeonData, int startIndex, int startFloor = 0);
  void SwitchDungeon();
  void SwitchTown(std::function<void()> callback) override;
  void FadeScreen(bool cover, std::function<void()> action);
  void FadeScreen(bool cover, float seconds, std::function<void()> action) override;
  std::string ReplaceTiredMessage(const std::string& message) override;
  // Continues the town at PlayerData.currentTownPlace.
  void RestoreScenario();

  // ---- the bottom bar ---------------------------------------------------------------------------
  void OnClickItem();
  void OnClickEquip();
  void OnClickMove();
  void OnClickStatus();
  void OnClickSetting();
  void SetWindow(WindowType type, engine::Node* window);
  void OpenWindow(WindowType type);
  void OpenWindow(WindowType type, std::function<void()> closeAction);
  void CloseWindow(WindowType type);
  void CloseAllWindows();
  bool IsWindowOpen(WindowType type) const;

  DungeonController* GetDungeonController() const;
  bool IsMoving() const { return moveBlock_; }

  // ---- settings and state -----------------------------------------------------------------------
  const TownData* currentTownData = &TownData::GetTownData(TownData::Place::Street);
  int startDungeonAreaIndex = 0;
  float intervalFade = 1.0f;
  float intervalTick = 0.1f;
  int elapsedMinutesMovetown = 30;
  std::function<void(int index)> onSelect;
  std::function<void()> onClickMove;

  engine::Node* imageBG = nullptr;
  engine::Node* imageChara = nullptr;
  engine::Node* fadePanel = nullptr;
  engine::Node* inputPanel = nullptr;
  engine::Node* messageWindow = nullptr;
  engine::Node* selectWindow = nullptr;
  std::array<engine::Node*, SelectionCount> buttonSelection{};

 private:
  void Bind();
  void ApplyInputBlock();
  void RefreshBottomButtons();
  void ResumeDungeon();
  void ShowFirstDungeonPopup();
  static int BottomIndex(WindowType type);  // the place of its button on the bar; -1 for none
  engine::Node* BottomButton(WindowType type) const;
  engine::Task MoveSequence(TownData::Place place, SoundManager::BGM bgm, std::function<void()> action);
  engine::Task SwitchTownSequence(std::function<void()> callback);
  void FadeImage(engine::Node* image, float target, float seconds, std::function<void()> onEnd = {});

  std::array<bool, SelectionCount> isGray_{};
  std::array<engine::Node*, 5> bottomButtons_{};  // items, equipment, move, status, settings
  std::array<engine::Node*, WindowTypeCount> windows_{};
  WindowType windowTypeCloseAction = WindowType::Item;
  std::function<void()> actionCloseBottomButton;
  bool inputBlock_ = false;  // held through SetInputDisable (the dungeon, the scripts)
  bool moveBlock_ = false;   // held by the town's own moves
  bool bound_ = false;
};
