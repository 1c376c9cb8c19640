/*
 * Offers the card table as a lookup by id, with named ids for the cards that code refers to
 * directly. The rows live in the table base class, and the pointers and list handed out refer to
 * those rows rather than to copies.
 */
#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_CardData.h"
#include "game/data/TableLookup.h"

// Lookup of the battle cards.
class CardData : public TableLookup<CardData, Entity_CardData::Param> {
 public:
  static constexpr const char* data_file = "Data/CardData";
  // Ids run by level within a kind: physics is 10 + level, magic 15 + level, skill 20 + level.
  // Level 4 has no constant here.
  static constexpr int CARD_ID_PHYSICS_LV1 = 11;
  static constexpr int CARD_ID_PHYSICS_LV2 = 12;
  static constexpr int CARD_ID_PHYSICS_LV3 = 13;
  static constexpr int CARD_ID_PHYSICS_LV5 = 15;
  static constexpr int CARD_ID_MAGIC_LV1 = 16;
  static constexpr int CARD_ID_MAGIC_LV2 = 17;
  static constexpr int CARD_ID_MAGIC_LV3 = 18;
  static constexpr int CARD_ID_MAGIC_LV5 = 20;
  static constexpr int CARD_ID_SKILL_LV1 = 21;
  static constexpr int CARD_ID_SKILL_LV2 = 22;
  static constexpr int CARD_ID_SKILL_LV3 = 23;
  static constexpr int CARD_ID_SKILL_LV5 = 25;
  static constexpr int MaxLevel = 5;

  // The card with this id, or null.
  Param* GetCardData(int cardId);
  // The skill card of a level (clamped to 1..5).
  static int GetSkillCardId(int level);
  const std::vector<Param>& List() const { return list; }

 private:
  // The constructor is private, so the base needs friendship to create the table.
  friend class TableLookup<CardData, Param>;
  CardData() = default;
};
