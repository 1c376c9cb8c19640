#pragma once
#include <functional>

#include "engine/Behaviour.h"
#include "engine/Task.h"
#include "game/battle/GameOverRules.h"

namespace engine {
class Node;
}
class BattleEvent;
class DungeonController;

// The game-over window (the object "GameOverWindow" on the town screen): opened by a battle the player
// lost or by a death while walking, it offers a resurrection on the spot for stones, a restart in town
// (with or without losing half the gold) and a restart from the first day, and hands control back to
// the battle or the dungeon. The player's part of each choice is GameOverRules'.
//
// Only a resurrection resumes what opened the window: the restarts detach the battle and the dungeon
// before the window closes. A choice locks the window until it is gone (or, for a refused or cancelled
// one, until its dialog is answered), so a second press never acts twice.
//
// Children (by name): Root (shown while open) with TextTitle, TextDesc, TextPurse, ButtonResurrection,
// TextDescResurrection, ButtonRestartTown, ButtonRestartTownLostMoney, TextDescRestartTownLostMoney,
// ButtonRestartFirstDay, TextDescRestartFirstDay.
class GameOverWindowController : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "GameOverWindow";
  static constexpr float FadeStep = 0.02f;  // the alpha changes every 0.02 s

  static GameOverWindowController* GetInstance();
  // Links the battle's and the dungeon's game-over seams to the current scene's window (without one a
  // death restarts in town, logged).
  static void Link();

  void Start() override;

  void OpenWindow(BattleEvent& battleEvent);
  // action runs when the window closes after a resurrection (a restart drops it with the dungeon).
  void OpenWindow(DungeonController& dungeonController, std::function<void()> action);

  void OnClickResurrection();
  void OnClickRestartInTown();
  void OnClickRestartInTownWithLostMoney();
  void OnClickRestartFirstDay();
  void CloseWindow();

  bool IsOpen() const;  // shown, from the start of the fade in to the end of the fade out
  bool IsLocked() const { return isLocked; }

  float intervalFade = 0.5f;

 private:
  void Bind();
  void Open();
  void SetTexts();
  void DoRestartInTown(bool isLostMoney);
  void DoRestartFirstDay();
  engine::Task Fade(float from, float to);
  engine::Task CloseSequence();

  BattleEvent* battleEvent = nullptr;
  DungeonController* dungeonController = nullptr;
  std::function<void()> callback;
  bool isLocked = false;
  bool isClosing_ = false;

  engine::Node* root_ = nullptr;
  engine::Node* textTitle_ = nullptr;
  engine::Node* textDesc_ = nullptr;
  engine::Node* textPurse_ = nullptr;
  engine::Node* textDescResurrection_ = nullptr;
  engine::Node* textDescRestartTownLostMoney_ = nullptr;
  engine::Node* textDescRestartFirstDay_ = nullptr;
  engine::Node* buttonResurrection_ = nullptr;
  engine::Node* buttonRestartTown_ = nullptr;
  engine::Node* buttonRestartTownLostMoney_ = nullptr;
  engine::Node* buttonRestartFirstDay_ = nullptr;
  bool bound_ = false;
};
