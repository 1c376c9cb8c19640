#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/balance/LevelCurve.h"

// The purse and the level of a player who follows the level curve: starting with the new game's gold, at each floor
// it buys the gear the curve expects there that it does not have yet (a fractional weapon tier buys the
// next weapon on that floor), then wins the floor's battles, and after the last floor the boss. Only
// battle gold counts: chests, quests and sold gear are left out, so the figures are the lower bound. The
// same battles' experience climbs the level table from level 1.
class EconomyWalk {
 public:
  struct Income {
    double goldPerBattle = 0;  // a floor: the mean over all battles (a lost one pays nothing)
    double goldPerWin = 0;     // a boss: what beating it pays
    double expPerBattle = 0;   // as the gold
    double expPerWin = 0;
  };
  struct DungeonLine {
    int dungeon = 0;
    int firstDay = 0, lastDay = 0;
    double purseAtStart = 0;
    double gearBought = 0;  // gold spent on gear in this dungeon
    double battleGold = 0;  // gold won in this dungeon's battles and from its boss
    double purseAtEnd = 0;
    double lowestPurse = 0;  // the lowest purse right after a purchase
    double kitPrice = 0;     // the whole outfit of its first floor, bought new
    double levelAtEnd = 1;   // with the share of the next level reached, after its boss
    double bossLevel = 0;    // the level the curve expects at its boss
    bool Affordable() const { return lowestPurse >= 0; }
  };

  int battlesPerFloor = 6;
  int startGold = 300;

  // income: by curve row line. Prices come from EquipData; a piece without a record is reported in errors.
  std::vector<DungeonLine> Walk(const LevelCurve& curve, const std::map<int, Income>& income,
                                std::vector<std::string>& errors) const;
  // The price of a piece by id, 0 (and an error) when it has no record.
  static int Price(int id, std::vector<std::string>& errors);
};
