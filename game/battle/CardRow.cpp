/*
 * Decides what the five slots hold. A deal turns a roll and the chances into an id, a merge turns
 * two cards into an id, and a level change steps the id by one; SetCard then looks the id up in
 * the card table and has the slot copy the record. The merge tests and MergedCardId only answer
 * and leave the slots alone. Saving keeps just ids and special flags, so Restore fetches the
 * records again and reports which slots the caller still has to deal.
 */
#include "game/battle/CardRow.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/Lib.h"
#include "game/data/CardData.h"

namespace {

using Effect = CardStatus::Effect;

// The pieces are views into the given text and must not outlive it. Empty entries are kept so
// positions stay true: "11,,12" gives three pieces, and an empty text gives one empty piece.
std::vector<std::string_view> SplitComma(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    pieces.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return pieces;
}

const Entity_CardData::Param* Record(int cardId) { return cardId > 0 ? CardData::GetInstance().GetCardData(cardId) : nullptr; }

}  // namespace

int CardRow::DrawCardId(const Ratios& ratios, int r) {
  const float roll = static_cast<float>(r);
  const std::array<std::pair<float, int>, 6> order = {{
      {ratios.physical[0], CardData::CARD_ID_PHYSICS_LV1},
      {ratios.magical[0], CardData::CARD_ID_MAGIC_LV1},
      {ratios.physical[1], CardData::CARD_ID_PHYSICS_LV2},
      {ratios.magical[1], CardData::CARD_ID_MAGIC_LV2},
      {ratios.physical[2], CardData::CARD_ID_PHYSICS_LV3},
      {ratios.magical[2], CardData::CARD_ID_MAGIC_LV3},
  }};
  // With physical {50, 10, 0} and magical {30, 10, 0} a roll of 80 passes the sums 50 and 80,
  // since the sum must be strictly greater, and stops at 90: physical level 2. A chance of 0
  // leaves the sum unchanged and so cannot win.
  float sum = 0.0f;
  for (const auto& [ratio, id] : order) {
    sum += ratio;
    if (sum > roll) return id;
  }
  return CardData::CARD_ID_PHYSICS_LV1;
}

int CardRow::SpecialCardId(Effect special) {
  switch (special) {
    case Effect::Slash:
      return CardData::CARD_ID_PHYSICS_LV5;
    case Effect::Spell:
      return CardData::CARD_ID_MAGIC_LV5;
    case Effect::Skill:
      return CardData::CARD_ID_SKILL_LV5;
    default:
      return 0;
  }
}

bool CardRow::IsMixableCardForLevelUp(const CardStatus& card1, const CardStatus& card2) {
  // Equal ids make the second card non-empty too, so one empty check is enough. The level limit
  // matters because 15 + 1 is 16, a magical card.
  return !card1.IsEmpty() && card1.CardID == card2.CardID && card1.CardLevel < MaxCardLv;
}

bool CardRow::IsMixableCardForChange(const CardStatus& card1, const CardStatus& card2) {
  if (card1.IsEmpty() || card2.IsEmpty() || card1.CardLevel != card2.CardLevel) return false;
  return (card1.IsPhysical() && card2.IsMagical()) || (card1.IsMagical() && card2.IsPhysical());
}

bool CardRow::IsMixable(const CardStatus& card1, const CardStatus& card2) {
  return IsMixableCardForLevelUp(card1, card2) || IsMixableCardForChange(card1, card2);
}

int CardRow::MergedCardId(const CardStatus& dragged, const CardStatus& target) {
  if (IsMixableCardForLevelUp(dragged, target)) return target.CardID + 1;
  if (IsMixableCardForChange(dragged, target)) return CardData::GetSkillCardId(target.CardLevel);
  return 0;
}

void CardRow::SetCard(int index, int cardId, bool isSpecial) {
  CardStatus* slot = Get(index);
  if (slot == nullptr) return;
  const Entity_CardData::Param* record = Record(cardId);
  // Id 0 is the normal way to empty a slot and is not logged.
  if (record == nullptr && cardId != 0) engine::Log::Error("SetCardData: no card " + std::to_string(cardId));
  slot->SetData(record, record != nullptr && isSpecial);
}

void CardRow::Deal(int index, const Ratios& ratios, Effect special, engine::Random& random) {
  if (!IsSlot(index)) return;
  // The roll is taken before the special case is looked at, so a special deal uses up one random
  // number as well.
  const int r = random.Range(0, 100);
  const int specialId = SpecialCardId(special);
  if (specialId != 0) {
    SetCard(index, specialId, true);
  } else {
    SetCard(index, DrawCardId(ratios, r), false);
  }
}

void CardRow::DealAll(const Ratios& ratios, engine::Random& random) {
  for (int i = 0; i < CardMax; ++i) Deal(i, ratios, Effect::Dummy, random);
}

bool CardRow::LevelUp(int levels) {
  bool changed = false;
  for (int i = 0; i < CardMax; ++i) {
    for (int n = 0; n < levels; ++n) {
      // The reference shows the slot as the last SetCard left it, so each pass tests the new
      // level. Raising a level 4 card by 3 goes from 14 to 15 and then breaks, which ends this
      // slot only.
      const CardStatus& card = cards[static_cast<std::size_t>(i)];
      if (card.IsEmpty() || card.CardLevel >= MaxCardLv || Record(card.CardID + 1) == nullptr) break;
      SetCard(i, card.CardID + 1);
      changed = true;
    }
  }
  return changed;
}

bool CardRow::LevelDown(int levels) {
  bool changed = false;
  for (int i = 0; i < CardMax; ++i) {
    for (int n = 0; n < levels; ++n) {
      const CardStatus& card = cards[static_cast<std::size_t>(i)];
      // The level test cannot be left to the record lookup: 16 - 1 is 15, a valid card of the
      // other kind.
      if (card.IsEmpty() || card.CardLevel <= 1 || Record(card.CardID - 1) == nullptr) break;
      SetCard(i, card.CardID - 1);
      changed = true;
    }
  }
  return changed;
}

bool CardRow::IsExistMagicCard() const {
  for (const CardStatus& card : cards) {
    if (card.IsMagical()) return true;
  }
  return false;
}

bool CardRow::IsExistPhysicalCard() const {
  for (const CardStatus& card : cards) {
    if (card.IsPhysical()) return true;
  }
  return false;
}

std::string CardRow::SavedIds() const {
  std::array<int, CardMax> ids{};
  // An empty slot is written as 0, for which Restore finds no record, so it comes back as a slot
  // to deal.
  for (int i = 0; i < CardMax; ++i) ids[static_cast<std::size_t>(i)] = cards[static_cast<std::size_t>(i)].CardID;
  return Lib::GetStringByIntList(ids);
}

std::string CardRow::SavedFlags() const {
  std::array<int, CardMax> flags{};
  for (int i = 0; i < CardMax; ++i) flags[static_cast<std::size_t>(i)] = cards[static_cast<std::size_t>(i)].IsSpecial ? 1 : 0;
  return Lib::GetStringByIntList(flags);
}

std::array<bool, CardRow::CardMax> CardRow::Restore(std::string_view ids, std::string_view flags) {
  std::array<bool, CardMax> deal{};
  deal.fill(true);
  if (ids.empty()) return deal;
  const auto idPieces = SplitComma(ids);
  const auto flagPieces = SplitComma(flags);
  // Lists of different lengths cannot be paired entry by entry, so then no card is special.
  // Entries past the fifth are not restored but still count here.
  const bool flagsMatch = flagPieces.size() == idPieces.size();
  for (int i = 0; i < CardMax && static_cast<std::size_t>(i) < idPieces.size(); ++i) {
    const auto id = Lib::TryStringToInt(idPieces[static_cast<std::size_t>(i)]);
    const Entity_CardData::Param* record = id ? Record(*id) : nullptr;
    // The slot keeps its present content and stays marked for a deal.
    if (record == nullptr) continue;
    const bool special = flagsMatch && flagPieces[static_cast<std::size_t>(i)] == "1";
    cards[static_cast<std::size_t>(i)].SetData(record, special);
    deal[static_cast<std::size_t>(i)] = false;
  }
  return deal;
}
