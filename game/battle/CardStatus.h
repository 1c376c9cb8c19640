#pragma once
#include <string>

#include "game/data/Entity_CardData.h"

// One slot of the card row: a copy of a card-table record plus whether it was dealt as a special card.
// Copying no record empties the slot (id 0, every number 0, every text empty).
class CardStatus {
 public:
  enum class Effect : int { Dummy = 0, Slash = 1, Spell = 2, Skill = 3 };

  int CardID = 0;
  int CardLevel = 0;
  int CardEffect = 0;
  float CardPower = 0.0f;
  float EffectDeffence = 0.0f;
  int AttackCount = 0;
  std::string CardImage;
  std::string CardCommentJp, CardNameJp, CardDescJp;
  std::string CardCommentEn, CardNameEn, CardDescEn;
  bool IsSpecial = false;

  void SetData(const Entity_CardData::Param* record, bool isSpecial);
  void Clear() { SetData(nullptr, false); }

  bool IsEmpty() const { return CardID == 0; }
  Effect EffectType() const;
  bool IsPhysical() const { return EffectType() == Effect::Slash; }
  bool IsMagical() const { return EffectType() == Effect::Spell; }
  bool IsSkill() const { return EffectType() == Effect::Skill; }

  // The texts in the current language.
  const std::string& CardComment() const;
  const std::string& CardName() const;
  const std::string& CardDesc() const;

  // The chance, in percent, that this card opens a locked chest of a dungeon of that level.
  float GetOpenTreasureBoxPercent(int dungeonLevel, int playerDex) const;
};
