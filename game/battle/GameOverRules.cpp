#include "game/battle/GameOverRules.h"

#include "game/core/PlayerData.h"

bool GameOverRules::CanResurrect(const PlayerData& player) {
  return player.StoneCount() >= CountStoneForResurrection;
}

GameOverRules::Then GameOverRules::Apply(Choice choice, PlayerData& player) {
  switch (choice) {
    case Choice::Resurrection:
      if (!CanResurrect(player)) return Then::Refused;
      // Both in memory before any flush: a game closed in between must not have taken the stones from a
      // player who is still dead (the window would ask for them again).
      player.stoneCount -= CountStoneForResurrection;
      player.RecoveryResurrection();
      return Then::Resume;
    case Choice::RestartInTown:
      return Then::RestartInTown;
    case Choice::RestartInTownWithLostMoney:
      player.LostHalfGold();
      return Then::RestartInTown;
    case Choice::RestartFirstDay:
      return Then::RestartFromFirstDay;
  }
  return Then::Refused;
}
