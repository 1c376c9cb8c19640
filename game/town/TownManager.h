#pragma once
#include <array>
#include <functional>
#include <memory>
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
class ScenarioManager;
class StageSelectWindowController;
class TownScenarioHost;

// The town screen, on the scene's "Canvas": the background picture (shared with the dungeon), the
// character picture, the message window (through the typing writer "UIMamager"), four choice buttons, the
// bottom bar of five buttons, an input-blocking panel and a full-screen fade panel. The dungeon takes this
// screen over (DungeonController, through TownScreen) and hands it back with SwitchTown.
//
// Children found by name: ImageBG, ImageChara, SelectWindow with ButtonSelect1..ButtonSelect4 (each with a
// Text caption; a choice without text is hidden), MessageWindow (under UIMamager), PanelInputBlock,
// FadeScreen; the bottom bar is UIManager's.
//
// The town's script (ScenarioManager) drives it: a pressed choice goes to the script, every start and
// every return from the dungeon restores the script at the player's town place, and an arrival at a place
// goes on with the row after the move (or to the time-over scene). The clock strip (ImageClockMoon,
// TextClockDay, TextClockTime, TextClockGold), the place caption (TextPlace) and the speaker's name plate
// (PanelSpeaker with TextSpeaker) are refreshed here. SetWindow registers the window of a bottom button
// (a button without a window stays unpressable; the settings button without one asks whether to return to
// the title; the screen's ItemWindow, EquipWindow, QuestWindow, StatusWindow and SettingWindow are
// registered at start); the Move button opens the dungeon list (StageSelectWindow) in the street and the
// back street and leaves any other place; `openCheckQuestWindow` is the quest list, once there is one.
class TownManager : public engine::Behaviour, public TownScreen {
 public:
  enum class WindowType : int { Item = 0, Equip = 1, Quest = 2, Status = 3, Setting = 4 };
  static constexpr int WindowTypeCount = 5;
  static constexpr int SelectionCount = 4;
  static constexpr const char* PlaceBadStatusReturn = "ViruzBadStatusReturn";

  TownManager();
  // Layout fields: "intervalFade", "intervalTick", "intervalInnNoGold", "intervalWarp" (seconds),
  // "elapsedMinutesMovetown".
  explicit TownManager(const nlohmann::json& params);
  ~TownManager() override;

  // The town of the current scene, or null.
  static TownManager* GetInstance();

  void Start() override;
  void OnDestroy() override;
  // Scene start: resumes a game saved inside a dungeon there, else continues the town.
  void Init();
  // The town's script; null before the scene has started.
  ScenarioManager* Scenario() const { return scenario_.get(); }

  // ---- places and pictures ----------------------------------------------------------------------
  void UpdateBGImage();
  void SetBGImage(const std::string& path);
  void SetCharaImage(const std::string& path);  // an empty path hides the character picture
  static SoundManager::BGM GetBGM(TownData::Place place);

  // ---- messages and choices ---------------------------------------------------------------------
  // A speaker written before the text ("Name\n「...」") goes on the name plate.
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
  // A script's move: `arrived` runs once the place is shown (the script goes on from there).
  void MovePlaceForScenario(TownData::Place place, bool isElapseTime, bool isFade, std::function<void()> arrived);
  void SwitchPlace(TownData::Place place);
  // Generates the dungeon afresh and walks into it, starting at area startIndex, or at the first start
  // of startFloor when that is above 0 (a tester's jump). False (logged) when the dungeon cannot be built.
  bool SwitchTownToDungeon(const Entity_DungeonData::Param* dungeonData, int startIndex, int startFloor = 0);
  void SwitchDungeon();
  // A scripted battle: the dungeon of dungeonId (its saved layout, else a new one) at its first area, the
  // battle against monsterId raised and saved, then the screen handed to the dungeon, which resumes it
  // as after a restart. The battle's end brings the town back at PlayerData.currentTownPlace. False
  // (logged) when the dungeon or the monster is unknown; nothing is left changed then.
  bool StartScenarioBattle(int dungeonId, int monsterId);
  void SwitchTown(std::function<void()> callback) override;
  void FadeScreen(bool cover, std::function<void()> action);
  void FadeScreen(bool cover, float seconds, std::function<void()> action) override;
  std::string ReplaceTiredMessage(const std::string& message) override;
  bool OpenWindowForFullBag(bool isEquip, std::function<void()> onClose) override;
  // The item window is open to make room for a find (its use and drop buttons may ask so).
  bool IsInOrganizeForItemFull() const { return isOrganizeForItemFull_; }
  // Continues the town at PlayerData.currentTownPlace.
  void RestoreScenario();
  // The thirty days are over: the bottom bar goes off and the script goes to the time-over scene.
  void ReturnFirstDayForce();
  // The inn: a rest or a night of stayMinutes for price gold, then the script goes on (or time is over).
  void InnRest(int price, int stayMinutes, bool isSleep);
  // Back to the first day: input off, the warp, a slow cover, and the town comes back at its label.
  void WarpToTown();
  // Runs `action` after `seconds`. The script waits on it, so meanwhile the input block is up: nothing
  // the player could start (leaving the place) may run under the waiting script.
  void Delay(float seconds, std::function<void()> action);
  // The clock strip, the place caption and the status panel.
  void UpdateStatus();

  // ---- the bottom bar ---------------------------------------------------------------------------
  // In a battle the item window opens only when the gauge has the points for an item (the battle says
  // so otherwise); isSkipCheck opens it regardless.
  void OnClickItem(bool isSkipCheck = false);
  // In battle the equipment window opens only when the gauge can pay for a change; true skips the check
  // (the window closing itself after a change).
  void OnClickEquip(bool isSkipCheck = false);
  void OnClickMove();
  // The Move button: the dungeon list in the street and the back street, leaving any other place, the
  // quest list in the dungeon (the dungeon list itself when isRequestDungeonList).
  void OnClickDungeonList(bool isRequestDungeonList);
  // The Move button's caption: "Close" while the dungeon list is open.
  void RefreshMoveCaption();
  StageSelectWindowController* GetStageSelect() const;
  void OnClickStatus();
  void OnClickSetting();
  void SetWindow(WindowType type, engine::Node* window);
  void OpenWindow(WindowType type);
  void OpenWindow(WindowType type, std::function<void()> closeAction);
  void CloseWindow(WindowType type);
  void CloseAllWindows();
  bool IsWindowOpen(WindowType type) const;
  // A service window has closed: every bottom window closes, the bar comes back on and the script goes
  // on at the label (when one is given), else at its back place or at the dialog's back place. While the
  // equipment shop is still open it is closed instead, and its own closing calls back.
  void ReturnScenario(const std::string& label, bool isBackPlace);
  // After the seconds, the bar on again (when asked) and the script at its back place.
  void StartDelayAndReturnScenario(float seconds, bool isEnableBottomButton);

  DungeonController* GetDungeonController() const;
  bool IsMoving() const { return moveBlock_; }

  // ---- settings and state -----------------------------------------------------------------------
  const TownData* currentTownData = &TownData::GetTownData(TownData::Place::Street);
  int startDungeonAreaIndex = 0;
  float intervalFade = 1.0f;
  float intervalTick = 0.1f;
  int elapsedMinutesMovetown = 30;
  float intervalInnNoGold = 2.0f;
  float intervalWarp = 3.0f;
  // The quest list (isFromDungeonList: opened from the dungeon list or the dungeon); none until quests exist.
  std::function<void(bool isFromDungeonList)> openCheckQuestWindow;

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
  engine::Task InnSequence(int price, int stayMinutes, bool isSleep);
  engine::Task DelaySequence(float seconds, std::function<void()> action);
  void ShowSpeaker(const std::string& name);
  void AskReturnToTitle();
  static bool IsPlaceLabel(const std::string& label);
  void FadeImage(engine::Node* image, float target, float seconds, std::function<void()> onEnd = {});

  std::array<bool, SelectionCount> isGray_{};
  std::array<engine::Node*, 5> bottomButtons_{};  // items, equipment, move, status, settings
  std::array<engine::Node*, WindowTypeCount> windows_{};
  WindowType windowTypeCloseAction = WindowType::Item;
  std::function<void()> actionCloseBottomButton;
  bool isOrganizeForItemFull_ = false;
  bool inputBlock_ = false;  // held through SetInputDisable (the dungeon, the scripts)
  bool moveBlock_ = false;   // held by the town's own moves
  int waitBlock_ = 0;        // held by each running Delay
  bool bound_ = false;
  std::unique_ptr<TownScenarioHost> scenarioHost_;
  std::unique_ptr<ScenarioManager> scenario_;
  std::function<void()> arrival_;  // the script's continuation after a move, run on arrival
};
