#pragma once
#include <array>
#include <string>

#include "game/battle/ActionGauge.h"
#include "game/battle/AutoPlayer.h"
#include "game/battle/BattleSession.h"
#include "game/battle/CardRow.h"
#include "tools/balance/LevelCurve.h"
#include "tools/balance/ReferencePlayer.h"

// Many battles of one curve row through the game's battle rules: the reference player at the row's level
// and gear, a fresh card row and full HP for every battle, the plain AutoPlayer, the monsters the row's
// kind brings (a normal battle draws the floor's list, a boss battle the floor's boss, a mimic or goddess
// battle the floor's, a cup its five bouts in a row). Needs the tables loaded and the store open (the caller's set-up).
class BalanceRun {
 public:
  struct Tally {
    int battles = 0;
    int won = 0;
    int lost = 0;     // the player fell (the rest of the battles not won: the monsters ran away, or stalled)
    int stalled = 0;  // battles the policy could not finish within the AutoPlayer's turn limit (a fault)
    double hpLeftShare = 0;  // summed over won battles: HP left / max HP
    long long turns = 0;     // player turns over all battles
    long long gold = 0;      // paid by won battles (the win's doubled totals)
    long long exp = 0;
    double level = 0;  // the levels fought at, summed (the mean shows the split of a fractional level)
    std::array<long long, AutoPlayer::CounterCount> actions{};  // the player's and monsters' actions, summed

    double WinRate() const { return battles > 0 ? static_cast<double>(won) / battles : 0; }
    double LossRate() const { return battles > 0 ? static_cast<double>(lost) / battles : 0; }
    double HpLeft() const { return won > 0 ? hpLeftShare / won : 0; }
    double Turns() const { return battles > 0 ? static_cast<double>(turns) / battles : 0; }
    double GoldPerBattle() const { return battles > 0 ? static_cast<double>(gold) / battles : 0; }
    double ExpPerBattle() const { return battles > 0 ? static_cast<double>(exp) / battles : 0; }
  };

  BalanceRun();
  ~BalanceRun();
  BalanceRun(const BalanceRun&) = delete;
  BalanceRun& operator=(const BalanceRun&) = delete;

  // Battle number n of the row (n picks the level and the weapon of a fractional curve, evenly spread).
  // False, with the reason, when the row's floor, gear or body has no record.
  bool FightOne(const CurveRow& row, int n, AutoPlayer::Report& report, std::string& error);
  // `battles` battles of the row; false, with the reason, as FightOne.
  bool Run(const CurveRow& row, int battles, Tally& tally, std::string& error);

  // What battle n is fought with: the split of a fractional level and weapon tier.
  static int LevelOf(const CurveRow& row, int n);
  static ReferencePlayer::Outfit OutfitOf(const CurveRow& row, int n);

 private:
  CardRow cards_;
  ActionGauge gauge_;
  BattleSession session_{cards_, gauge_};
  AutoPlayer player_{session_};
};
