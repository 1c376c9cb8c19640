/*
 * Finds cards by CardID and computes skill card ids: level 3 gives 23, level 9 clamps to 5 and
 * gives 25.
 */
#include "game/data/CardData.h"

#include <algorithm>

CardData::Param* CardData::GetCardData(int cardId) {
  return FindFirst([cardId](const Param& row) { return row.CardID == cardId; });
}

int CardData::GetSkillCardId(int level) { return std::clamp(level, 1, MaxLevel) + 20; }
