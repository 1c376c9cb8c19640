#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Task.h"
#include "game/battle/BattleItems.h"
#include "game/battle/BattleSession.h"
#include "game/battle/CardUse.h"
#include "game/battle/CardUseCheck.h"
#include "game/battle/EnemyPhase.h"

namespace engine {
class Node;
}
class CardManager;
class DungeonController;
class HeatGaugeManager;

// The battle screen's controller (the object "BattleEvent" on the town screen, over the dungeon's): it
// raises a battle, lays out the monsters, plays every step the rules of BattleSession, CardUse and
// EnemyPhase answer (messages, sounds, waits, rising numbers, flashes), and hands the screen back to the
// dungeon at the end. It holds no rule of its own; the state it drives is BattleSession::state.
class BattleEvent : public engine::Behaviour {
 public:
  using EnemyType = DungeonLinks::EnemyType;
  using SE = SoundManager::SE;
  static constexpr const char* kObjectName = "BattleEvent";
  static constexpr int SlotCount = 3;

  static BattleEvent* GetInstance();
  // Hooks the dungeon's seams to whichever battle controller the current scene has.
  static void LinkDungeon();

  void Start() override;

  // ---- settings -------------------------------------------------------------------------------------
  float intervalEnemyAttackPre = 1.5f;
  float intervalEnemyAttackAfter = 2.0f;
  float intervalItemUse = 1.5f;
  float intervalCloseWindowInBattle = 1.5f;
  float intervalPlayerTurnMsg = 1.5f;
  float intervalBattleStartWait = 2.0f;
  float intervalBattleAfterMsg = 2.5f;
  float intervalBattleAfterMsgPlus = 1.5f;
  float intervalDeadByBadStatus = 2.5f;
  float intervalMonsterDamage = 1.0f;
  int countDamageFlash = 10;
  float intervalDamageFlash = 1.0f;
  float intervalAfterFlashMessage = 1.0f;
  float intervalPlayerAttackPre = 1.0f;
  float intervalPlayerAttackAfter = 1.5f;
  float skillIntervalMsg = 1.5f;
  int MonsterFlashTimes = 20;
  float MonsterFlashSecond = 0.05f;
  float IntervalAtkAnimeRate = 0.5f;
  engine::Color colorTurn{1.0f, 0.88f, 0.3f, 1.0f};
  engine::Color colorTurnPlus{1.0f, 0.3f, 0.25f, 1.0f};
  engine::Color colorHealFlash{0.3f, 1.0f, 0.4f, 1.0f};
  engine::Color colorGuadAnimation{1.0f, 0.9f, 0.3f, 1.0f};
  engine::Color colorMagicAttackAnimation{0.3f, 0.9f, 1.0f, 1.0f};
  engine::Color colorDamageFlash{1.0f, 0.15f, 0.1f, 1.0f};
  engine::Color colorBindingFlash{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color colorEscapeFlash{0.5f, 0.5f, 0.5f, 1.0f};

  // ---- entry points ---------------------------------------------------------------------------------
  // False (logged) when no monster could be brought in: no battle starts.
  bool BattleEventRaise(const Entity_DungeonEvent::Param* dungeonEvent, EnemyType enemyType, bool isFirstStrike,
                        int monsterId);
  // A normal battle against these monsters where the player stands (the testers' command).
  bool RaiseWithMonsters(const std::vector<int>& monsterIds, bool isFirstStrike);
  void InitBattleTutorial();
  void InitBattleTournament();
  void InitScenarioBattle(int monsterId);
  // Restores the saved battle (BattleSaveData) and goes on where it stopped; without a running battle
  // only the stored values come back into memory, and a won find the game was closed before handing
  // over is handed over now.
  void Load();
  // The won find is over (in the bag, given up or dropped): no longer pending, in memory and in the
  // store; the caller's flush writes it with the bag.
  void ClearPendingDrop();
  static bool LoadBattleFlag();

  // ---- queries --------------------------------------------------------------------------------------
  bool IsInBattle() const { return session_ != nullptr && session_->state.IsInBattle; }
  bool IsInScenarioBattle() const { return session_ != nullptr && session_->state.IsInScenarioBattle; }
  bool IsInTournament() const { return session_ != nullptr && session_->IsInTournament(); }
  bool IsInTutorial() const { return session_ != nullptr && IsInBattle() && session_->IsInTutorial(); }
  const MonsterInfo* GetMonsterInfo(int index) const;
  Entity_MonsterData::Param GetMonsterData(int index) const;  // an empty record when out of range
  int GetMonsterCount() const;
  int GetRandomTarget();
  bool IsDeadAllMonsters() const;
  bool IsCanAttackCard(const CardStatus& card) const;
  bool IsCanMatchCard() const;
  bool IsIgnoreButtonNext() const;
  bool IsSkipCheckActionGauge() const;
  // The turn-end button works: the player's turn of a running battle with the battle's input on.
  bool CanEndTurn() const;
  BattleSession* Session() { return session_.get(); }
  const BattleState* State() const { return session_ != nullptr ? &session_->state : nullptr; }

  // ---- actions --------------------------------------------------------------------------------------
  void AddTurn(int turn);
  void DoActionAfter();
  void StartPlayerTurn(float wait);
  void EnemyAttack(bool isForce);
  void DestroyedMonster(int index, bool isGetExpGold);
  void SetMessage(const std::string& text, bool isEffect);
  void SetNotEnoughACGaugeMessage(int gauge);
  void DisableInput(bool isDisable);
  void EnableInput() { DisableInput(false); }
  void SetEnableButton(bool top, bool bottom);
  void SetActiveNextButton(bool isEnable);
  void PlayBattleMessage(std::vector<std::string> messages, std::function<void()> action);
  void UpdateMonsterInfo();
  void ResetMonsterColor();
  // The monster under a dragged card (tinted red), or -1.
  int NotifyDragCardPosition(int cardIndex, engine::Vec2 pointer);
  void ShowSpecialCardDescription();
  // A skill's effect animation ("Prefabs/Battle/" + path) over the monster in that screen slot, or centred
  // for -1; the seconds it runs (0 when there is none).
  float ShowAttackAnimation(const std::string& effectPath, int slot);
  // The player's yellow flash, also outside a battle (a dungeon trap hits); answers the seconds a caller
  // waits for it and its message.
  float StartPlayerGuardAnimation();
  void GameOver();
  void ReturnFromGameOver();
  void ResetDungeon();
  void RestartFromFirstDay();
  void RestartInTown();
  void EndTournament();
  void SetTournamentRewardGet();
  void SwitchBattleUI(bool isBattle, bool isBattleEndMessage);
  void Save();
  // The player's flash in a colour over the screen (also outside a battle: the warp stone's).
  void PlayerDamageAnimationStart(engine::Color color) { StartFlash(color); }

  // ---- items on the monsters --------------------------------------------------------------------------
  // The item is already spent, the gauge charged and input taken away; each sequence first shows msg1
  // and the item's second comment, plays the item, saves and hands the turn on.
  using ItemParam = Entity_ItemData::Param;
  bool IsValidateBinding() const;
  bool IsCanUseItemLastBossWeakening() const;
  // The player stands in the last boss's room: the last dungeon's last floor, in its bright room.
  bool IsInLastBossRoom() const;
  void UseItemBlinding(const ItemParam& itemData, const std::string& msg1);
  void UseItemDamage(const ItemParam& itemData, const std::string& msg1);
  void UseItemEscape(const ItemParam& itemData, const std::string& msg1);
  void UseItemLastBossWeakening(const ItemParam& itemData, const std::string& msg1);

  // ---- the equipment window in battle ---------------------------------------------------------------
  // A weapon changed in battle: the gauge starts again as at a battle's start, with the new weapon's skill.
  void ResetHeatGauge();
  // After an equip, take-off or drop in battle: the change's points are taken and saved, input stays away
  // while the window closes after a pause (closeWindow), then the same turn goes on.
  void CloseEquipWindowInBattle(std::function<void()> closeWindow);

  // ---- buttons --------------------------------------------------------------------------------------
  void OnClickTop();
  void OnClickBottom();
  void OnClickNextMessage() { isPushNext = true; }

  // ---- cards ----------------------------------------------------------------------------------------
  // A dropped card: true when the battle takes it (it plays or merges), false to let it slide back.
  bool OnDropMerge(CardUseCheck& card, int partner);
  bool OnDropOnMonster(CardUseCheck& card, int monster);
  bool OnDropOnPlayer(CardUseCheck& card);
  // A card slid back: the message line is cleared and the shuffle button shown again.
  void OnCardBack();
  void SetCardInfoMessage(const CardStatus& card, CardUseCheck::DragTarget target, int monster);

  bool isPushNext = false;

 private:
  void Bind();
  bool Raise(const Entity_DungeonEvent::Param* dungeonEvent, EnemyType enemyType, bool isFirstStrike, int monsterId,
             const std::vector<int>& monsterIds);
  CardManager* Cards() const;
  HeatGaugeManager* Gauge() const;
  DungeonController* Dungeon() const;
  void EnsureSession();
  void RefreshStatus();
  void UpdatePlayerPanel();
  void ShowBattleImage();
  void ApplyCardMode();
  void AddTurnAfter(bool isLoad);
  void ShowEnemyAfter(bool isFirstStrike);
  void DoBattleEnd(float sec, std::function<void()> action);
  void DoBattleEndAfter();
  void EndScenarioBattle();
  void EndWithoutWin();
  bool IsBrightRoom() const;
  engine::Task RaiseSequence(bool isFirstStrike, bool startScenario);
  engine::Task PlayerTurnSequence(float wait);
  engine::Task EnemyAttackSequence();
  engine::Task VictorySequence();
  engine::Task EscapeSequence(bool isForceEscape, float wait);
  engine::Task BlindingSequence(ItemParam item);
  engine::Task DamageItemSequence(ItemParam item);
  engine::Task EscapeItemSequence();
  engine::Task WeakeningSequence();
  void ShowItemMessage(const ItemParam& item, const std::string& msg1);
  engine::Task BattleWinSequence();
  // The pending find shown and handed over; after runs once the find is over.
  engine::Task DropSequence(std::function<void()> after);
  // A boss's scene before or after the fight (skipped without the dungeon's scenes); its label is saved
  // while it plays.
  engine::Task StartScenarioSequence(std::string label);
  engine::Task EndScenarioSequence(std::string label);
  engine::Task CardSequence(CardUse::Result result, CardUseCheck* card);
  engine::Task MergeSequence(CardUseCheck* card, int partner, int newCardId);
  engine::Task DoBattleEndSequence(float sec, std::function<void()> action);
  engine::Task GameOverSequence(float wait);
  engine::Task MessageSequence(std::vector<std::string> messages, std::function<void()> action);
  engine::Task Flash(engine::Color color);
  engine::Task RisingNumber(int slot, int damage, bool isRecovery);
  engine::Task Blink(int slot, int times, float interval);
  void StartFlash(engine::Color color);
  void HideSlot(int slot);
  void FinishCardAction(CardUseCheck* card, bool specialNotice, bool allDead);

  std::unique_ptr<BattleSession> session_;
  std::unique_ptr<CardUse> cardUse_;
  std::unique_ptr<EnemyPhase> enemyPhase_;
  std::unique_ptr<BattleItems> items_;
  engine::Node* panelMonster_ = nullptr;
  engine::Node* panelBattle_ = nullptr;
  engine::Node* panelParalysis_ = nullptr;
  engine::Node* panelFlash_ = nullptr;
  engine::Node* textMessage_ = nullptr;
  engine::Node* buttonTop_ = nullptr;
  engine::Node* buttonBottom_ = nullptr;
  engine::Node* buttonNext_ = nullptr;
  struct Slot {
    engine::Node* root = nullptr;
    engine::Node* image = nullptr;
    engine::Node* turn = nullptr;
    engine::Node* hpBar = nullptr;
    engine::Node* defDown = nullptr;
    engine::Node* defDownText = nullptr;
    engine::Node* damage = nullptr;
    engine::Node* recovery = nullptr;
    engine::Node* miss = nullptr;
  };
  std::array<Slot, SlotCount> slots_{};
  bool inputDisabled_ = true;
  bool battleShown_ = false;
  bool bound_ = false;
};
