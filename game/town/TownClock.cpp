/*
 * Applies the day limit and inn stays to PlayerData; saving is left to the caller.
 */
#include "game/town/TownClock.h"

#include "game/core/Const.h"
#include "game/core/PlayerData.h"

bool TownClock::IsTimeOver(const PlayerData& player, bool isEnding) {
  return player.GetTrueDay() >= MaxDays && !isEnding;
}

int TownClock::InnSleepMinutes(int hour, int minute) {
  const int wake = Const::Param::InnSleepWakeupHour;
  // 05:10 gives 1 * 60 - 10 = 50 minutes, 22:30 gives (24 + 6 - 22) * 60 - 30 = 450.
  return hour < wake ? (wake - hour) * 60 - minute : (24 + wake - hour) * 60 - minute;
}

bool TownClock::ApplyInnStay(PlayerData& player, int price, int stayMinutes, bool isSleep) {
  player.AddTimeMinutes(stayMinutes);
  player.MinusGold(price);
  if (isSleep) {
    player.RecoveryHpFull();
  } else {
    player.RecoveryHpPercent(50);
  }
  player.ResetTired();
  // Tested after the time was added, so the stay itself can end the game.
  if (player.GetTrueDay() >= MaxDays) {
    player.SetLastMinutes();
    return true;
  }
  return false;
}
