#pragma once
#include "game/core/Const.h"

class PlayerData;

// What each choice of the game-over window does to the player, without a screen. The window carries out
// the rest (the battle or the dungeon it came from, the clock) and flushes the file.
class GameOverRules {
 public:
  static constexpr int CountStoneForResurrection = Const::Param::CountStoneForResurrection;

  enum class Choice { Resurrection, RestartInTown, RestartInTownWithLostMoney, RestartFirstDay };
  // What follows: nothing (refused: too few stones), the battle or the walk goes on, or the player
  // leaves the dungeon for the town or for the first day.
  enum class Then { Refused, Resume, RestartInTown, RestartFromFirstDay };

  // Applies the choice's part on the player at once, in memory (nothing is flushed, so the caller writes
  // it with what follows in one save): a resurrection takes the stones and restores the player fully; the
  // money-losing restart keeps gold - gold / 2. The restarts' recovery and clock are the dungeon's.
  static Then Apply(Choice choice, PlayerData& player);
  static bool CanResurrect(const PlayerData& player);
};
