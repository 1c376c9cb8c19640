/*
 * Fights numbered battles for one curve row and sums their reports. Run calls FightOne for n from
 * 0 upward; FightOne looks up the floor, dresses the player for battle n, deals new cards and
 * hands over to the AutoPlayer. The level and weapon depend on the row and n alone, so Run can ask
 * LevelOf again after the battle and get the level that was fought at.
 */
#include "tools/balance/BalanceRun.h"

#include <cmath>

#include "game/battle/PlayerStatus.h"
#include "game/core/PlayerData.h"
#include "game/data/DungeonEvent.h"

namespace {

// Evenly spread shares: battle n takes the upper value when the n-th point of a low-discrepancy sequence
// falls below the fraction, so any run of battles splits close to the fraction. Two different steps
// keep the level and the weapon independent.
constexpr double kLevelStep = 0.6180339887498949;
constexpr double kWeaponStep = 0.4142135623730950;

// With kLevelStep a value of 12.5 meets the points 0.309, 0.927, 0.545 and 0.163 for n = 0 to 3,
// giving 13, 12, 12, 13. A whole value has fraction 0, which no point falls below, so it stays
// unchanged.
int Split(double value, int n, double step) {
  const double base = std::floor(value);
  const double fraction = value - base;
  const double point = std::fmod((n + 0.5) * step, 1.0);
  return static_cast<int>(base) + (point < fraction ? 1 : 0);
}

}  // namespace

BalanceRun::BalanceRun() {
  // The hook is shared and captures this, so only one BalanceRun should live at a time; the
  // destructor clears it before session_ is gone.
  PlayerStatus::Subsystems().isInBattle = [this] { return session_.state.IsInBattle; };
}

BalanceRun::~BalanceRun() { PlayerStatus::Subsystems().isInBattle = {}; }

int BalanceRun::LevelOf(const CurveRow& row, int n) { return Split(row.level, n, kLevelStep); }

ReferencePlayer::Outfit BalanceRun::OutfitOf(const CurveRow& row, int n) {
  ReferencePlayer::Outfit outfit;
  outfit.weaponTier = Split(row.weaponTier, n, kWeaponStep);
  outfit.armourTiers = ReferencePlayer::ArmourTiers(row.armourTier);
  return outfit;
}

bool BalanceRun::FightOne(const CurveRow& row, int n, AutoPlayer::Report& report, std::string& error) {
  // The curve counts floors from 1, this lookup from 0.
  const Entity_DungeonEvent::Param* floor = DungeonEvent::GetInstance().FindData(row.dungeon, row.floor - 1);
  if (floor == nullptr) {
    error = "no DungeonEvent row for dungeon " + std::to_string(row.dungeon) + " floor " + std::to_string(row.floor);
    return false;
  }
  if (!ReferencePlayer::Apply(LevelOf(row, n), OutfitOf(row, n), error)) return false;
  session_.DealAll();
  using EnemyType = DungeonLinks::EnemyType;
  EnemyType type = EnemyType::Normal;
  switch (row.kind) {
    case CurveRow::Kind::Floor:
      break;
    case CurveRow::Kind::Boss:
      type = EnemyType::Boss;
      break;
    case CurveRow::Kind::Cup:
      type = EnemyType::Tournament;
      break;
    case CurveRow::Kind::Mimic:
      type = EnemyType::Mimic;
      break;
    case CurveRow::Kind::Goddess:
      type = EnemyType::Goddess;
      break;
  }
  report = player_.FightBattle(floor, type, {});
  return true;
}

// Adds to the tally without clearing it, so several calls can share one. On failure the battles
// fought before stay counted.
bool BalanceRun::Run(const CurveRow& row, int battles, Tally& tally, std::string& error) {
  PlayerData& player = PlayerData::GetInstance();
  for (int n = 0; n < battles; ++n) {
    AutoPlayer::Report report;
    if (!FightOne(row, n, report, error)) return false;
    ++tally.battles;
    tally.level += LevelOf(row, n);
    tally.turns += report.turns;
    for (std::size_t i = 0; i < tally.actions.size(); ++i) tally.actions[i] += report.actions[i];
    if (report.outcome == AutoPlayer::Outcome::Lost) ++tally.lost;
    if (report.outcome == AutoPlayer::Outcome::Stalled) ++tally.stalled;
    if (report.outcome == AutoPlayer::Outcome::Won) {
      ++tally.won;
      // The HP left must be read before the next FightOne, whose Apply fills it up again.
      const int maxHp = player.PlayerMaxHp();
      tally.hpLeftShare += maxHp > 0 ? static_cast<double>(player.playerHp) / maxHp : 0;
      tally.gold += report.gold;
      tally.exp += report.exp;
    }
  }
  return true;
}
