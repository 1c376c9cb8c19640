#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Str.h"
#include "engine/Behaviour.h"
#include "engine/Task.h"
#include "game/dungeon/DungeonArea.h"
#include "game/dungeon/DungeonLinks.h"
#include "game/dungeon/EventDraw.h"
#include "game/presentation/SoundManager.h"

namespace engine {
class Node;
}
class CardStatus;
class DungeonController;
class PlayerData;
class TreasureEvent;

// The events of the dungeon's corridors and of some areas: a monster, the merchant, the priest, the
// pharmacist, a shining floor, the devil and goddess statues, a pursuer, the elephant shrine, chests and
// the rope of a dead end. It draws the corridor's event, shows an event's picture, message and choices on
// the dungeon's message window and buttons, and plays the chosen answer as a timed sequence. The rules
// (the draw, prices, rolls, damages) are EventDraw's, EventRules' and RopeRules'; chests are handed to
// TreasureEvent on the same object, battles to the battle through the dungeon's links.
//
// It lives on the object "DungeonController" beside the dungeon's controller. Its children (found by name):
// ImageEvent (the event picture over the view, fitted into its parent PanelEvent), PanelEventEffect (where
// the find and trap animations play) and ButtonGiveUp (the way out while a chest waits for a card, since
// the card row covers the command buttons).
class RandomEvent : public engine::Behaviour {
 public:
  using Type = DungeonLinks::EventType;
  using Command = DungeonArea::Command;
  using CmdSet = DungeonArea::CmdSet;
  using SE = SoundManager::SE;
  static constexpr const char* kObjectName = "DungeonController";
  static constexpr const char* IMAGE_DEADMAN_SHOP = "Images/Event/Deadman/Deadman_Shop";
  static constexpr const char* IMAGE_DEADMAN_HEAL = "Images/Event/Deadman/Deadman_Priest";
  static constexpr const char* IMAGE_DEADMAN_POWERUP = "Images/Event/Deadman/Deadman_Pharmacist";
  static constexpr const char* IMAGE_DEVIL_STATUE = "Images/Event/Statue/Devilstatue";
  static constexpr const char* IMAGE_GOD_STATUE = "Images/Event/Statue/Godstatue";
  static constexpr const char* IMAGE_GANESHAYA = "Images/Event/Ganeshaya";
  static constexpr const char* IMAGE_ROPE = "Images/Event/Rope/Rope";
  static constexpr const char* IMAGE_ROPE_MAGIC_WALL = "Images/Event/Rope/MagicWall";
  static constexpr const char* IMAGE_ROPE_FALL_ROCK = "Images/Event/Rope/Fallrock";
  static constexpr const char* AnimTrap = "Prefabs/Event/TrapAnimation";
  static constexpr const char* AnimRopeMagicWall = "Prefabs/Event/TrapRopeMagicWall";
  static constexpr const char* AnimRopeFallRock = "Prefabs/Event/TrapRopeFallRock";
  static constexpr const char* AnimChestPoison = "Prefabs/Event/ChestPoisonAnimation";
  static constexpr const char* AnimChestBomb = "Prefabs/Event/ChestBombAnimation";

  // One entry of the event table: the start message, the picture (empty for none) and up to four choices.
  struct EventData {
    Type type = Type::None;
    Str strMsg = Str::DUMMY_TEXT;
    const char* image = "";
    std::array<CmdSet, 4> cmdSet{};
  };
  static const std::vector<EventData>& ListEventData();
  // The entry of that kind; null (logged) for a kind without one.
  static const EventData* GetAreaData(Type type);

  // The controller of the current scene, or null.
  static RandomEvent* GetInstance();
  // Hooks the dungeon's event seams to whichever controller the current scene has.
  static void LinkDungeon();

  void Start() override;
  void Update(float deltaSeconds) override;

  // ---- settings ---------------------------------------------------------------------------------------
  int percentNone = 25;  // copied from the floor's row; the draw leaves it out
  EventDraw::Weights weights;
  std::string listShopItemId = "1,2,3,4,5";
  int percentDeadmanPowerup = 40;
  int percentDeadmanHeal = 70;
  int percentGodRecoverStatus = 50;
  int percentGodLevelUp = 15;
  int percentDevilCardPowerUp = 80;
  int percentFloorFindStone = 40;
  int percentRopeTrapMagicWall = 40;
  int percentRopeTrapRockFall = 40;
  float intervalRopeTrapMessageWait = 3.0f;
  int percentChaseSelect1 = 50;
  float intervalEvent = 2.0f;
  float intervalEventAfter = 3.0f;

  // ---- the draw -----------------------------------------------------------------------------------------
  // The floor's weights from the dungeon event table (floor counted from 0).
  void InitPercent(int dungeonId, int floor);
  // The corridor's event; a chest may turn out a crystal chest.
  Type GetRandomEvent();
  int GetPercent(Type type) const;

  // ---- running an event -------------------------------------------------------------------------------------
  void InitEvent(Type type, DungeonController& controller);
  bool IsEventRunning() const { return eventData != nullptr; }
  const EventData* RunningEvent() const { return eventData; }
  // A pressed button (0 to 3): the command of its slot. Refused while the buttons are emptied (a step
  // of the event is playing, a find waits for room), so a blank button can never run a command again.
  void DoSelection(int index);
  void DoSelection(Command command);
  // The event is over: at HP 0 the game over follows; otherwise with isUpdateArea the area is shown again
  // (never once the player has left the dungeon).
  void EndEvent(bool isUpdateArea);
  // Leaving the dungeon: the event, its sequences and its picture go.
  void ExitEvent();

  // ---- the screen ----------------------------------------------------------------------------------------
  void SetUIInfo(const std::string& msg, const std::string& image, const std::array<CmdSet, 4>& cmdSet);
  void SetUIInfo(Str msg, const std::string& image, const std::array<CmdSet, 4>& cmdSet);
  // The choices alone. A choice without a caption shows no button.
  void SetButtonSelection(const std::array<CmdSet, 4>& cmdSet);
  // Shows the picture (fading it in when it was hidden), fitted into the view; an empty path hides it.
  void SetEventImage(const std::string& path);
  void SetImage(const std::string& path);
  void RemoveEventImage();
  void FadeOutImage();
  void FadeOutImage(float seconds);
  engine::Node* ImageEvent() const;
  // Disabling also takes the choices away.
  void DisableInput(bool isDisable);
  // A trap's damage: the message, the HP, the sound and the player's flash. The bottom bar is covered until
  // the event's end gives input back.
  void AddDamage(int damage);
  void SetAreaEvent(DungeonArea::TypeEvent type);
  void SetMessage(const std::string& text);
  void SetMessage(Str str);
  void PlaySE(SE se);
  // Where the find and trap animations play.
  engine::Node* EffectCanvas() const;

  int GetInnPrice() const;
  bool IsInnValidate() const;

  // ---- cards against traps ----------------------------------------------------------------------------------
  // A card (or none) played against the rope's trap, or on a trapped chest.
  void DragCardInRopeMagicWall(const CardStatus* card);
  void DragCardInRopeRockFall(const CardStatus* card);
  void TreasureUnlock(const CardStatus* card);

  // ---- the elephant shrine --------------------------------------------------------------------------------
  void ShowAdMovie();
  void DoGaneshayaStart() { ShowAdMovie(); }
  // The reward service's answer: kept, and handled on the next frame.
  void OnCallbackRewardAd(bool isSuccess);
  void CheckCallbackResult(bool isSuccess);

  DungeonController* Dungeon() const;
  TreasureEvent* Treasure() const;
  // A battle raised by an event owns the screen: the event ends without an area display and the battle
  // gives input back. False (logged) when the floor has no such monster; the area is shown again then.
  bool RaiseBattle(DungeonLinks::EnemyType type);

  // ---- run-time state -------------------------------------------------------------------------------------
  const EventData* eventData = nullptr;
  std::string equipItemList;
  bool isRewardCallback = false;
  bool isRewardCallbackResult = false;
  engine::Node* imageEvent = nullptr;

 private:
  void Bind();
  PlayerData& Player() const;
  int DungeonLevel() const;
  // "End": the event is over and the area comes back; the area display gives input back when it is
  // done, so input returns here only when no display started (and never to a dead player).
  void End();
  // Opens the card row for a trap or a chest and waits for a card.
  enum class CardTarget { MagicWall, RockFall, Chest };
  void WaitForCard(CardTarget target);
  void StopCardWait();
  void ShowGiveUp(bool isShow);
  engine::Node* SelectButton(int n) const;

  engine::Task HealSequence(bool isPay);
  engine::Task CancelSequence(Str message);
  engine::Task BuyPotionSequence(bool isLuxury);
  engine::Task CheckFloorSequence();
  engine::Task DevilSequence();
  engine::Task GodSequence();
  engine::Task RopeSequence();
  engine::Task RopeTrapSequence(Str format, int damage, int percentClear, const char* animation);
  engine::Task UnlockSequence(float percent);
  engine::Task BlessingSequence(Command command);
  engine::Task WaitAnimation(const char* animation);

  DungeonController* dungeonController_ = nullptr;
  engine::Node* panelEvent_ = nullptr;
  engine::Node* effectCanvas_ = nullptr;
  engine::Node* buttonGiveUp_ = nullptr;
  bool buttonsShown_ = false;       // the choices of the running step are on the buttons
  bool isCardRowOpen_ = false;      // the card row was opened for a trap or a chest
  std::uint64_t imageRun_ = 0;      // counts picture changes: a fade-out hides only the picture it faded
  bool bound_ = false;
};
