/*
 * Walks the curve's dungeons in order with one purse, one set of owned gear and one experience
 * count, all carried from dungeon to dungeon. At each floor or boss row it first pays for missing
 * gear, then notes the lowest purse, then adds the row's income. Rows are taken as they stand in
 * the curve, so a boss has to follow its floors there.
 */
#include "tools/balance/EconomyWalk.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/data/EquipData.h"
#include "game/data/LevelData.h"
#include "tools/balance/ReferencePlayer.h"

// An id of 0 or less means an empty slot: it costs nothing and is no error.
int EconomyWalk::Price(int id, std::vector<std::string>& errors) {
  if (id <= 0) return 0;
  const auto* record = EquipData::GetInstance().GetItemData(id);
  if (record == nullptr) {
    errors.push_back("no equipment " + std::to_string(id));
    return 0;
  }
  return record->Price;
}

std::vector<EconomyWalk::DungeonLine> EconomyWalk::Walk(const LevelCurve& curve, const std::map<int, Income>& income,
                                                        std::vector<std::string>& errors) const {
  using Piece = ReferencePlayer::Piece;
  std::vector<DungeonLine> lines;
  double purse = startGold;
  // What the player owns: the weapon tier and each armour piece's tier (0: the worn gear or nothing).
  int weaponOwned = 0;
  std::array<int, ReferencePlayer::ArmourPieces> armourOwned{};
  int level = 1;
  double exp = 0;
  // exp holds only the progress within the current level. If levels 1 and 2 needed 100 and 250, a
  // first gain of 400 would end at level 3 with 50 left over. A need of 0 or less stops the climb.
  auto gain = [&](double amount) {
    exp += amount;
    for (int need = LevelData::GetInstance().GetNextExperienceByLevelUp(level); need > 0 && exp >= need && level < 99;
         need = LevelData::GetInstance().GetNextExperienceByLevelUp(level)) {
      exp -= need;
      ++level;
    }
  };
  // A row without measured income earns nothing, but its gear is still bought.
  auto incomeOf = [&](const CurveRow& row) {
    const auto found = income.find(row.line);
    return found != income.end() ? found->second : Income{};
  };
  for (int dungeon : curve.Dungeons()) {
    DungeonLine line;
    line.dungeon = dungeon;
    line.purseAtStart = purse;
    line.lowestPurse = purse;
    bool first = true;
    for (const CurveRow& row : curve.Rows()) {
      if (row.dungeon != dungeon || (row.kind != CurveRow::Kind::Floor && row.kind != CurveRow::Kind::Boss)) continue;
      if (first) {
        line.firstDay = row.day;
        ReferencePlayer::Outfit kit;
        // The kit is priced for comparison only; the purse is not charged for it.
        kit.weaponTier = static_cast<int>(std::ceil(row.weaponTier));
        kit.armourTiers = ReferencePlayer::ArmourTiers(row.armourTier);
        // The worn gear comes with the body: only the bought pieces count.
        if (kit.weaponTier > 0) line.kitPrice += Price(ReferencePlayer::SwordId(kit.weaponTier), errors);
        for (std::size_t i = 0; i < kit.armourTiers.size(); ++i) {
          if (kit.armourTiers[i] > 0) {
            line.kitPrice += Price(ReferencePlayer::PieceId(static_cast<Piece>(i), kit.armourTiers[i]), errors);
          }
        }
        first = false;
      }
      line.lastDay = std::max(line.lastDay, row.day);
      // Buy what this row expects.
      const int weapon = static_cast<int>(std::ceil(row.weaponTier));
      // Tiers 1.3 and 1.7 both round up to 2, so that weapon is paid for once. A jump from 0 to 2
      // never pays for tier 1.
      if (weapon > weaponOwned) {
        const int cost = Price(ReferencePlayer::SwordId(weapon), errors);
        purse -= cost;
        line.gearBought += cost;
        weaponOwned = weapon;
      }
      const auto tiers = ReferencePlayer::ArmourTiers(row.armourTier);
      for (std::size_t i = 0; i < tiers.size(); ++i) {
        if (tiers[i] <= armourOwned[i]) continue;
        const int cost = Price(ReferencePlayer::PieceId(static_cast<Piece>(i), tiers[i]), errors);
        purse -= cost;
        line.gearBought += cost;
        armourOwned[i] = tiers[i];
      }
      // The purse may go below zero, which is what Affordable tests: 300 gold less a cost of 350
      // records -50, even if later battles earn it back.
      line.lowestPurse = std::min(line.lowestPurse, purse);
      // Then fight there.
      const Income in = incomeOf(row);
      const bool boss = row.kind == CurveRow::Kind::Boss;
      // A boss is beaten once, while a floor pays its mean for each battle: 20 gold over 6 battles
      // is 120.
      const double won = boss ? in.goldPerWin : in.goldPerBattle * battlesPerFloor;
      purse += won;
      line.battleGold += won;
      gain(boss ? in.expPerWin : in.expPerBattle * battlesPerFloor);
      if (boss) line.bossLevel = row.level;
    }
    line.purseAtEnd = purse;
    const int need = LevelData::GetInstance().GetNextExperienceByLevelUp(level);
    // Level 5 with 30 of the 120 points needed shows as 5.25; without a next need it stays whole.
    line.levelAtEnd = level + (need > 0 ? exp / need : 0);
    lines.push_back(line);
  }
  return lines;
}
