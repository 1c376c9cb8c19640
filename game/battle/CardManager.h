#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Geometry.h"
#include "engine/Task.h"
#include "game/battle/CardRow.h"

namespace engine {
class Node;
}
class CardUseCheck;

// The card row on the dungeon screen (on the object "DungeonController", the row itself its child
// "CardRow"): five card slots "card0".."card4" with their pictures, highlights and drag handlers, the
// stone guards over them, the card backs of the shuffle, which cards may be picked up, and the saved row.
// The rules are CardRow's; this shows them. The row outlives battles.
class CardManager : public engine::Behaviour {
 public:
  enum class Mode { None = 0, Battle = 1, PhygicalOnly = 2, MagicalOnly = 3, TreasureOpen = 4, BattleWidhParalysis = 5 };
  static constexpr const char* kObjectName = "DungeonController";
  static constexpr int CardMax = CardRow::CardMax;
  static constexpr const char* KeyListCardId = "CardManager.ListCardId";
  static constexpr const char* KeyListCardSpecialFlag = "CardManager.ListCardSpecialFlag";
  static constexpr const char* KeyIsShowCardScreen = "CardManager.IsShowCardScreen";

  static CardManager* GetInstance();

  void Start() override;

  CardRow row;
  float cardAttackMoveRate = 0.3f;
  float intervalCardRotate = 0.25f;
  int countCardRotete = 5;

  // ---- slots --------------------------------------------------------------------------------------
  CardStatus* GetCardStatus(int index) { return row.Get(index); }
  engine::Node* GetCardImage(int index) const;
  CardUseCheck* GetCardUseCheck(int index) const;
  engine::Node* RowNode() const { return rowNode_; }
  float GetCardWidth() const;
  float GetCardHeight() const;
  float GetCardX(int index) const;
  // The row's centre on the canvas (drags measure from it, up positive).
  engine::Vec2 RowCenter() const;

  void SetCardData(int index, int cardId, bool isSave = true, bool isSpecial = false);
  // A fresh deal into the slot from the player's card ratios (the special card of an effect other than
  // Dummy); in the battle tutorial the slot is emptied.
  void ResetCard(int index, CardStatus::Effect effect);
  void ResetCardAll();
  // Shows what the row holds (after the rules changed it).
  void RefreshSlot(int index);
  void RefreshAll();

  // ---- merging while a card is dragged -----------------------------------------------------------------
  bool IsOverlappCard(int index1, int index2, engine::Vec2 position) const;
  // The lowest slot under the position that the dragged card can merge with, or -1.
  int GetOverlappedCard(int cardIndex, engine::Vec2 position) const;
  void SetCardColorInDrag(int dragCardIndex, engine::Vec2 position);
  void SetCardColorRestore();

  // ---- levels and the shuffle -----------------------------------------------------------------------
  bool LevelUp(int levels);
  bool LevelDown(int levels);
  static bool IsMaxCardLevel(int cardId);
  // The timed reshuffle: the cards turn over, five fresh deals, and they turn back; `dealt` runs when the
  // new cards are in (the battle charges and saves there), `done` when the animation is over.
  void ShuffleCard(std::function<void()> dealt, std::function<void()> done);

  // ---- which cards may be picked up -----------------------------------------------------------------------
  void OpenCard(bool isOpen);
  void CloseCard() { OpenCard(false); }
  void SetEnableCard(bool isEnable);
  void LockOtherCard(const CardUseCheck* card, bool isLock);
  Mode ModeType() const { return mode; }
  void SetModeType(Mode value) { InitMode(value); }
  void InitMode(Mode value);
  bool IsEnabledCard(int index) const;

  // ---- stone guards ---------------------------------------------------------------------------------
  void ShowCardGuard(bool isShow, bool isSave);
  bool IsShowCardScreen() const;
  void HideSkill();

  bool IsExistMagicCard() const { return row.IsExistMagicCard(); }
  bool IsExistPhysicalCard() const { return row.IsExistPhysicalCard(); }

  void TutorialSetCard(int id1, int id2, int id3, int id4, int id5);
  void TutorialSetCardOne(int index, int id);

  void Save(bool isFlush, bool isJapanStageReplace = false);
  void Load();
  // The saved row, read once: before the screen's start (a battle resumed while the town screen builds)
  // as well as at it.
  void EnsureLoaded();

  Mode mode = Mode::None;

 private:
  void Bind();
  void SetCardEnable(int index, bool isEnable);
  void UpdateAltText(int index);
  engine::Task ShuffleCardStart(std::function<void()> dealt, std::function<void()> done);
  engine::Node* rowNode_ = nullptr;
  engine::Node* cardGuard_ = nullptr;
  std::array<engine::Node*, CardMax> cards_{};
  std::array<engine::Node*, CardMax> guards_{};
  std::array<engine::Node*, CardMax> backs_{};
  std::array<bool, CardMax> enabled_{};
  bool bound_ = false;
  bool loaded_ = false;
};
