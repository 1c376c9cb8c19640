#pragma once
#include <optional>

#include "game/data/Entity_DungeonEvent.h"

class PlayerData;

// What the corridor events do to the player, decided and applied without a screen: the priest's rest,
// the pharmacist's potions, the shining floor and its trap, the devil and goddess statues and the
// elephant shrine's blessings. Each call makes the event's rolls in the order the event shows them (one
// draw of the random source per roll) and changes the player at once; the screen only tells the story.
// Dungeon levels are taken from 1 to 999, so no table value can overflow a price or a damage.
class EventRules {
 public:
  static int DungeonLevel(int level);

  // ---- the priest ----------------------------------------------------------------------------------
  static int GetInnPrice(int dungeonLevel);  // level x 50
  struct Rest {
    bool healed = false;
    int goldLost = 0;
  };
  // The offering: the price, or whatever gold is left when it is more.
  static void PayRest(PlayerData& player, int price);
  // A paid rest always heals; an unpaid one heals on a roll of percentHeal and otherwise costs half the
  // gold.
  static Rest TakeRest(PlayerData& player, bool isPaid, int percentHeal);

  // ---- the pharmacist ----------------------------------------------------------------------------------
  static int GetStoneNumLevelUpPotion(int playerLv);    // 3 below level 30, one more every 10, 10 from 90
  static int GetPriceCheapLevelUpPotion(int playerLv);  // level x 30 gold
  // The payment for the stone potion (isLuxury) or the gold one: false, paying nothing, when short.
  static bool PayPotion(PlayerData& player, bool isLuxury);
  // Drinking it: the stone potion fails only at the top level, the gold one also on a failed roll of
  // percentSuccess. Answers the levels gained (0 for a failure).
  static int DrinkPotion(PlayerData& player, bool isLuxury, int percentSuccess);

  // ---- the shining floor --------------------------------------------------------------------------------
  struct FloorFind {
    bool found = false;      // a material was there
    int materialId = -1;
    bool added = false;      // false: that kind was already full
    bool isTrap = false;     // nothing found: a trap went off
  };
  // On a roll of percentFind a material of the floor's list is found and one piece added; a floor whose
  // list is empty (or names no material) has nothing to find and no trap either. Otherwise a trap.
  static FloorFind CheckFloor(const Entity_DungeonEvent::Param* row, int percentFind);
  static int GetFloorTrapDamage(int dungeonLevel);  // L x L x 5 + 25
  // The floor trap: avoided on a roll of the player's evasion (a percentage), else its damage. The
  // damage is not taken here: the screen takes it as it shows it.
  static std::optional<int> RollFloorTrap(float evasionPt, int dungeonLevel);

  // ---- the devil statue -----------------------------------------------------------------------------------
  enum class Devil { CardPowerUp, LevelUp, NoEffect, Curse };
  // The offering: half the current HP (rounded down, so it never kills). Answers the HP taken.
  static int DevilOffering(PlayerData& player);
  // On a roll of percentCard the cards are raised (the screen raises them); else on a roll of
  // percentLevel a level and every bad status cured, which at the top level gives nothing; else the
  // player is cursed, not counted as a curse of the running battle.
  static Devil RollDevil(PlayerData& player, int percentCard, int percentLevel);

  // ---- the goddess statue -----------------------------------------------------------------------------------
  // True (every bad status cured) on a roll of percentCure; false: the goddess fights.
  static bool Pray(PlayerData& player, int percentCure);

  // ---- the elephant shrine --------------------------------------------------------------------------------
  static int GetShrineGold(int playerLv, int dungeonLevel);  // level x dungeon level x 5
  // The card levels of the power blessing for a draw r in [0, 100): 1 below 50, 2 below 85, 3 below 95,
  // else 4.
  static int ShrinePowerLevels(int r);
  static int DrawShrinePowerLevels();
};
