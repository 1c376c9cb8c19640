#pragma once
#include <functional>

// What the town's services need of subsystems built later: the characters (the bar's drink lets every
// character be met again today) and the reward service (the random shop's sale after a rewarded
// advertisement). An empty hook is a subsystem not there yet: nobody is forgotten, and no advertisement
// is ever ready, so the sale goes back at once.
struct ServiceLinks {
  std::function<void(int moonAge)> clearTodayTalkedInfo;  // CharacterData.ClearTodayTalkedInfo
  std::function<bool()> isRewardAdLoaded;                 // AdManager.IsRewardAdLoaded
  // Shows a rewarded advertisement; the result arrives later, on the main loop.
  std::function<void(std::function<void(bool success)> done)> showRewardAd;

  static ServiceLinks& Get();
};
