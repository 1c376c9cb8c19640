#pragma once

class PlayerData;

// The town's rules of time: the thirty-day limit and what a stay at the inn does to the player.
class TownClock {
 public:
  static constexpr int MaxDays = 30;

  // Thirty whole days have passed and the ending is not running.
  static bool IsTimeOver(const PlayerData& player, bool isEnding);
  // Minutes from the clock's hour and minute until the next 06:00 (a whole day at 06:00 sharp).
  static int InnSleepMinutes(int hour, int minute);
  // A stay at the inn: the clock moves on, the price is paid, a night heals fully and a rest by half,
  // fatigue is cleared. True when the stay ran past the thirty days (the clock then stops at the last
  // minute). Saves nothing.
  static bool ApplyInnStay(PlayerData& player, int price, int stayMinutes, bool isSleep);
};
