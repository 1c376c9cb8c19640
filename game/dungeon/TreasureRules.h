#pragma once
#include <string>
#include <string_view>

#include "game/data/Entity_MonsterData.h"

class CardStatus;

// What a chest holds and what opening it costs, without a screen: the normal chest's chain of rolls, the
// crystal chest's share and price, a trapped chest's unlock and its failure, the gold of a chest and which
// kind of find a beaten monster leaves. Each roll takes one draw of the random source.
class TreasureRules {
 public:
  // The chances of the normal chest's chain, each taken only when the one before failed.
  struct Chances {
    int percentTrap = 40;
    int percentMimic = 20;
    int percentItem = 40;
    int percentGold = 30;
  };
  enum class Outcome { Trap, Mimic, Item, Gold, Equip };
  // Trap, then mimic, item and gold in that order; the first roll that hits decides, equipment when none
  // does (40 / 12 / 19.2 / 8.64 / 20.16 % with the defaults).
  static Outcome RollNormalChest(const Chances& chances);

  // A corridor chest is a crystal chest unless a roll of percentNormal hits.
  static bool IsCrystalTreasureChest(int percentNormal);
  // The crystal chest's price in stones: 5 x the highest level of the floor's chest list (an empty list
  // counts as level 1). A price of 0 or less would open it for nothing: it is 5 then (logged).
  static int GetCrystalPrice(int dungeonId, int floor);

  static int GetGold(int dungeonLevel);             // L x L x 10
  static int GetExplosionDamage(int dungeonLevel);  // L x L x 20

  // The chance, in percent with decimals, that the card opens a trapped chest; 0 without a card.
  static float GetUnlockPercent(const CardStatus* card, int dungeonLevel, int playerDex);
  // The unlock roll (decimals honoured) and, when it fails, whether the trap poisons (else it explodes).
  static bool RollUnlock(float percent);
  static bool IsTrapPoison(int percentPoison);

  // The find a beaten monster leaves: the first its drop roll grants in the order item, equipment,
  // material, stones; None when it leaves nothing.
  enum class Drop { None, Item, Equip, Material, Crystal };
  static Drop DropKind(const Entity_MonsterData::Param& monster);

  // A beaten monster's find as the save holds it until it is in the bag: its kind, the record id of the
  // item, equipment or material (0 for stones) and the monster that left it (for its message).
  struct DropFind {
    Drop kind = Drop::None;
    int id = -1;
    int monsterId = -1;
    bool IsNone() const { return kind == Drop::None; }
    bool operator==(const DropFind&) const = default;
  };
  static DropFind FindOf(const Entity_MonsterData::Param& monster);
  // "item:12:5" (kind, id, monster); "" for none. Parse answers none with a reason for anything else
  // (an unknown kind, a negative id or monster, stray text).
  static std::string DropText(const DropFind& find);
  static DropFind ParseDrop(std::string_view text, std::string* problem);
};
