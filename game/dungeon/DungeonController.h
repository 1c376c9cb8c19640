#pragma once
#include <array>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "Str.h"
#include "engine/Behaviour.h"
#include "engine/Sequencer.h"
#include "engine/Task.h"
#include "game/data/Entity_DungeonData.h"
#include "game/data/Entity_DungeonEvent.h"
#include "game/dungeon/DungeonArea.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/presentation/SoundManager.h"

namespace engine {
class Node;
}
class CardStatus;
class DungeonAreaManager;
class PlayerData;
class TownScreen;

// The dungeon screen: the picture and text of the area the player stands in, its commands on up to four
// buttons, the walk through the floor graph, rest and springs, the area events (room chests and monsters,
// bosses, ropes), the dungeon name, meter and marker, and every way out. It lives on the object named
// "DungeonController" on the town's screen, which it takes over while the player is inside.
//
// Its children (found by name): MessageWindow1 with TextMessage; SelectWindow1 with Button1..Button4,
// each with its caption "Text" (textButton); PanelDungeonName with TextDungeonName and TextMeter;
// ButtonMarker with ImageMarker; PanelBranchHint with ImageBranchLeft and ImageBranchRight.
//
// Every command takes input away until its display or dialog is over; the player's position and the
// floors are saved after every command and every area display, and at once whenever an area's kind or
// event changes.
class DungeonController : public engine::Behaviour {
 public:
  enum class CardWait { None = 0, RopeMagicWall = 1, RopeRockFall = 2, TreasureChestOpen = 3, Battle = 4 };
  static constexpr const char* kObjectName = "DungeonController";
  static constexpr const char* WarpAnimation = "Prefabs/Event/WarpStoneAnimation";
  static constexpr const char* PlaceDeadReturn = "ViruzDeadReturn";
  static constexpr const char* PlaceEnding = "EndingViruz";

  DungeonController() = default;
  // Layout fields: "intervalSwitchBG", "intervalBadStatusMessage", "percentRestSuccess" (numbers).
  explicit DungeonController(const nlohmann::json& params);

  // The controller of the current scene, or null.
  static DungeonController* GetInstance();

  void Start() override;

  // ---- entry and exit ---------------------------------------------------------------------------
  void InitData(TownScreen* townManager, const Entity_DungeonData::Param* dungeonData, engine::Node* imageBG);
  // Enters at area startIndex (area 0 when there is none, logged). With no area at all the player is
  // sent back to town instead (logged), and IsInDungeon is cleared.
  void SwitchDungeon(TownScreen* townManager, const Entity_DungeonData::Param* dungeonData, engine::Node* imageBG,
                     int startIndex);
  // After a resumed game has entered: the battle restores itself, and a player who died meanwhile
  // goes to the game-over window.
  void Load();
  void SwitchTown(bool isAddTime, std::function<void()> callback);
  void RestartDungeon();
  void RestartFromFirstDay();
  void RestartInTown();
  void ReturnToTownForEnding();
  // After a resurrection: the area text, the music and input come back. Ignored once the player has left.
  void ReturnFromGameOver();
  void MoveGameOver(const std::string& msg, std::function<void()> action);
  // All monsters of a battle are dead: a boss here is beaten.
  void DestroyedMonster();
  void DoMoveWarpRoom();
  // The current area's event changes (a rope pulled, a room chest opened): saved at once, so a restart
  // never offers it again.
  void SetAreaEvent(DungeonArea::TypeEvent event);

  // ---- commands ---------------------------------------------------------------------------------
  void OnClickSelection(int index);
  void DoSelection(int index);
  void OnClickMarkerButton();
  void NotifyDragCard(const CardStatus* cardStatus);

  // ---- display ----------------------------------------------------------------------------------
  void SetCurrentArea(DungeonArea* nextArea);
  void UpdateEventTable();
  void UpdateArea(bool isRaiseRandomEvent, bool isAllFade, bool isEndEnable);
  std::string GetBGImagePath(const DungeonArea& area) const;
  void SetCurrentAreaSelection();
  void UpdateAreaSelection(const DungeonArea::CmdSet& cmdSet1, const DungeonArea::CmdSet& cmdSet2,
                           const DungeonArea::CmdSet& cmdSet3, const DungeonArea::CmdSet& cmdSet4);
  void UpdateAreaSelection(int index, const DungeonArea::CmdSet& cmdSet);  // index 1 to 4
  void ClearSelection();
  void SetEnableSelectButton(bool isEnable);
  void SetEnableSelectButton(int index, bool isEnable);  // index 1 to 4
  engine::Node* GetButton(engine::Node* text) const;
  void DisableInput(bool isDisable);
  void EnableInput() { DisableInput(false); }
  void SetMessage(const std::string& text, bool isEffect);
  void SetMessage(Str str, bool isEffect);
  void PlaySE(SoundManager::SE se);
  void UpdateDungeonName();
  void UpdateDungeonNameInTournament(int round);
  void UpdateMarkerButton();
  void SetVisibleWindow(bool isVisible);
  void SetVisibleSelectWindow(bool isVisible);
  void SetVisibleMessageWindow(bool isVisible);
  void SetVisibleMarkerButton(bool isVisible);
  void ShowWarpAnimation();
  void RemoveWapAnimation();
  void OpenItemShopWindow(const std::string& itemIdList);
  void OpenEquipShopWindow(const std::string& itemIdList);
  void WaitAction(float interval, std::function<void()> action);
  // The floor's music (the last dungeon's own on its floors); the battle plays it again when it ends.
  void PlayDungeonBGM();
  void Save();

  // ---- accessors --------------------------------------------------------------------------------
  const Entity_DungeonData::Param* DungeonData() const { return dungeonData; }
  TownScreen* TownManager() const { return townManager; }
  DungeonArea* CurrentDungeonArea() const { return currentDungeonArea; }
  bool IsInDungeon() const { return isInDungeon; }
  bool IsLockButton() const { return isLockButton; }
  int GetCurrentFloor() const;
  int GetDungeonLevel() const;
  float IntervalEventImage() const { return intervalSwitchBG * 0.5f; }
  const std::array<engine::Node*, 5>& GetListTextSelection();
  // The floor's row of the dungeon event table (handed to battles).
  const Entity_DungeonEvent::Param* GetEventRow() const;
  // Whether an area display, rest or drink sequence is under way.
  bool IsBusy() const;

  // ---- settings ---------------------------------------------------------------------------------
  float intervalSwitchBG = 1.0f;
  float intervalBadStatusMessage = 1.5f;
  float percentRestSuccess = 70.0f;
  float intervalDeadByBadStatus = 2.5f;  // the battle's wait before a death's game-over window
  float intervalFadeTick = 0.05f;

  // ---- screen objects ---------------------------------------------------------------------------
  engine::Node* messageWindow1 = nullptr;
  engine::Node* selectWindow1 = nullptr;
  engine::Node* textMessage = nullptr;
  std::array<engine::Node*, 4> textButton{};
  engine::Node* textDungeonName = nullptr;
  engine::Node* textMeter = nullptr;
  engine::Node* buttonMarker = nullptr;
  engine::Node* imageMarker = nullptr;
  std::array<std::string, 6> listImageMarkerIcon{};
  engine::Node* panelBranchHint = nullptr;
  engine::Node* imageBranchLeft = nullptr;
  engine::Node* imageBranchRight = nullptr;
  std::string spriteHatena;
  std::string spriteCheck;

  // ---- run-time state ---------------------------------------------------------------------------
  const Entity_DungeonData::Param* dungeonData = nullptr;
  engine::Node* imageBG = nullptr;
  TownScreen* townManager = nullptr;
  DungeonArea* currentDungeonArea = nullptr;
  bool isInDungeon = false;
  bool IsInLoad = false;
  bool isExistBadStatusMessage = false;
  bool isLockButton = false;
  CardWait CardWaitType = CardWait::None;

 private:
  void Bind();
  DungeonAreaManager& Manager() const;
  PlayerData& Player() const;
  bool IsInBattle() const;
  bool IsInTournament() const;
  // Raises a battle with the floor's event row; false (logged) when there is no battle to raise.
  bool RaiseBattle(DungeonLinks::EnemyType type, bool isFirstStrike);
  void StartEvent(DungeonLinks::EventType type);
  void SaveFloors();
  // An area's event or kind that must never come back (a spent room, a rope, a warp room): the floors and
  // the position are written to the save file at once.
  void SaveAreaChange();

  bool DoMove(bool isCheckBadStatus, SoundManager::SE se);
  // Walks to `next` with a bad-status step; a missing area refuses the walk (logged, input back).
  void WalkTo(DungeonArea* next, DungeonArea::Command command, SoundManager::SE se);
  void DoCommand(DungeonArea::Command command);
  void DoSelectBack();
  void DoSelectDown();
  void DoSelectLight();
  void DoSelectRest();
  void DoSelectDrink();
  void DoSelectTouch();
  void AskYesNo(Str message, std::function<void()> onYes);

  engine::Task SwitchImage(bool isRaiseRandomEvent, bool isAllFade, bool isEndEnable);
  engine::Task FadeBackground(float target, float seconds);
  engine::Task RestSequence();
  engine::Task DrinkSequence();
  engine::Task WaitThen(float interval, std::function<void()> action);
  engine::Task FadeScreen(bool cover, float seconds);
  void ShowAreaEvent(DungeonArea& area, bool isRaiseRandomEvent);
  void ShowAreaDescription(const DungeonArea& area);
  void ShowBranchHint();
  void SetBranchHint(engine::Node* image, const DungeonArea* way);
  void SetBackgroundPicture(const DungeonArea& area);
  void StopDungeonSequences();
  void FillButton(engine::Node* text, const DungeonArea::CmdSet& cmdSet);

  std::array<engine::Node*, 5> listTextSelection_{};
  float halfButtonWidth_ = 0.0f;
  float wideButtonWidth_ = 0.0f;
  engine::Sequencer::Handle display_;  // the running area display: a new one replaces it
  engine::Sequencer::Handle action_;   // the running rest or drink
  std::uint64_t displayRun_ = 0;       // counts area displays: a display stops once a newer one began
  engine::Node* panelDungeonName = nullptr;
  bool isGameOverPending_ = false;
  std::set<std::string> reportedPictures_;  // missing area pictures already logged
  bool bound_ = false;
};
