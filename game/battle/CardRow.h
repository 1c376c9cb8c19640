#pragma once
#include <array>
#include <string>
#include <string_view>

#include "game/battle/CardStatus.h"

namespace engine {
class Random;
}

// The rules of the row of five cards, without a screen: which card a deal gives, the two merges, the
// level changes of the whole row and the saved form. CardManager shows the row and drives it; the battle
// rules, tests and the balance tool use it directly.
//
// Card ids follow one rule the card table respects: physical cards of level 1..5 are 11..15, magical
// 16..20, skill 21..25, so one level up is id + 1.
class CardRow {
 public:
  static constexpr int CardMax = 5;
  static constexpr int MaxCardLv = 5;

  // The six deal chances in percent (the derived parameters' card ratios), levels 1 to 3.
  struct Ratios {
    std::array<float, 3> physical{};
    std::array<float, 3> magical{};
  };

  // The id a deal gives for a roll r in [0, 100): the six chances walked in the order physical 1,
  // magical 1, physical 2, magical 2, physical 3, magical 3, adding up; the first running sum above r
  // wins; none reached gives 11. Skill cards and levels 4 and 5 are never dealt by chance.
  static int DrawCardId(const Ratios& ratios, int r);
  // The level 5 card a special deal of that effect gives (15, 20, 25), 0 for Dummy.
  static int SpecialCardId(CardStatus::Effect special);

  // Merges: the same card below level 5 becomes the next level; a physical and a magical card of the
  // same level become that level's skill card.
  static bool IsMixableCardForLevelUp(const CardStatus& card1, const CardStatus& card2);
  static bool IsMixableCardForChange(const CardStatus& card1, const CardStatus& card2);
  static bool IsMixable(const CardStatus& card1, const CardStatus& card2);
  // The id the merge of the two gives, 0 when they cannot be merged.
  static int MergedCardId(const CardStatus& dragged, const CardStatus& target);

  std::array<CardStatus, CardMax> cards{};

  static bool IsSlot(int index) { return index >= 0 && index < CardMax; }
  CardStatus* Get(int index) { return IsSlot(index) ? &cards[static_cast<std::size_t>(index)] : nullptr; }
  const CardStatus* Get(int index) const {
    return IsSlot(index) ? &cards[static_cast<std::size_t>(index)] : nullptr;
  }

  // Puts the card with this id into the slot (not special); an id without a record empties it (logged).
  void SetCard(int index, int cardId, bool isSpecial = false);
  // A deal into one slot: a special effect gives its level 5 card marked special, otherwise a card drawn
  // from the ratios with one roll of the random source.
  void Deal(int index, const Ratios& ratios, CardStatus::Effect special, engine::Random& random);
  void DealAll(const Ratios& ratios, engine::Random& random);

  // Every card, `levels` times, one level up (up to 5) or down (down to 1); a changed card is no longer
  // special and empty slots stay empty. True when any card changed.
  bool LevelUp(int levels);
  bool LevelDown(int levels);

  bool IsExistMagicCard() const;
  bool IsExistPhysicalCard() const;

  // The saved form: the five ids and the five special flags (0 or 1), joined by ",".
  std::string SavedIds() const;
  std::string SavedFlags() const;
  // Restores a saved row. Slot i takes entry i of the ids when it names a card; it is special when the
  // flag list has as many entries as the id list and its entry i is "1". Returns the slots left to be
  // dealt anew (an unknown or unreadable id, or past the end of a short list). An empty id list restores
  // nothing and asks for all five.
  std::array<bool, CardMax> Restore(std::string_view ids, std::string_view flags);
};
