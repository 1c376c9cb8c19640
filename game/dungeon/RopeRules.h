#pragma once

class CardStatus;

// The rope of a dead end: what pulling it brings, and how a card played against its trap softens it.
// Plain numbers in and out; the rolls take one draw of the random source each.
class RopeRules {
 public:
  enum class Pull { MagicWall, RockFall, Treasure };
  // r in [0, 100): below percentMagicWall the magic wall, below the two together the rock fall, else a
  // chest.
  static Pull PickPull(int r, int percentMagicWall, int percentRockFall);
  static Pull RollPull(int percentMagicWall, int percentRockFall);

  // The damage of either trap for a played card of level cardLv (0 without a card): L x 50 less a fifth
  // for every card level, in 32-bit float steps, none at level 5.
  static int GetDamage(int cardLv, int dungeonLevel);
  // The chance that the card stops the trap: 0 without a card, else the player's parameter (INT against
  // the magic wall, AGI against the rocks) plus the card's power truncated, times 10, at most 100.
  static int GetPercentClear(const CardStatus* card, int playerParam);
  // The played card's outcome: the damage taken, 0 when the card stopped the trap (a roll of the chance,
  // or a damage of 0 or less).
  static int RollTrapDamage(int damage, int percentClear);
};
