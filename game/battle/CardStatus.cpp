/*
 * Fills a slot from a card-table record and answers questions about the copy: its kind, its texts
 * in the current language and its chance to open a chest.
 */
#include "game/battle/CardStatus.h"

#include <algorithm>

#include "game/data/TableText.h"

void CardStatus::SetData(const Entity_CardData::Param* record, bool isSpecial) {
  if (record == nullptr) {
    *this = CardStatus{};
    return;
  }
  CardID = record->CardID;
  CardLevel = record->CardLevel;
  CardEffect = record->CardEffect;
  CardPower = record->CardPower;
  EffectDeffence = record->EffectDeffence;
  AttackCount = record->AttackCount;
  CardImage = record->CardImage;
  CardCommentJp = record->CardComment;
  CardNameJp = record->CardName;
  CardDescJp = record->CardDesc;
  CardCommentEn = record->CardCommentEn;
  CardNameEn = record->CardNameEn;
  CardDescEn = record->CardDescEn;
  IsSpecial = isSpecial;
}

CardStatus::Effect CardStatus::EffectType() const {
  // A number outside 1 to 3, including the 0 of an empty slot, becomes Dummy, so the card is
  // neither physical, magical nor skill.
  switch (CardEffect) {
    case 1:
      return Effect::Slash;
    case 2:
      return Effect::Spell;
    case 3:
      return Effect::Skill;
    default:
      return Effect::Dummy;
  }
}

const std::string& CardStatus::CardComment() const { return TableText::Pick(CardCommentJp, CardCommentEn); }
const std::string& CardStatus::CardName() const { return TableText::Pick(CardNameJp, CardNameEn); }
const std::string& CardStatus::CardDesc() const { return TableText::Pick(CardDescJp, CardDescEn); }

float CardStatus::GetOpenTreasureBoxPercent(int dungeonLevel, int playerDex) const {
  // Level 3, power 1.5 and dexterity 10 give 80 - 30 + 15 = 65. Level 9 with dexterity 0 gives
  // -10, which the clamp raises to 0.
  const float percent = 80.0f - 10.0f * static_cast<float>(dungeonLevel) + CardPower * static_cast<float>(playerDex);
  return std::clamp(percent, 0.0f, 100.0f);
}
