/*
 * Turns agility and evasion into turn lengths and chances, and lists the monsters due to act.
 * Nothing is kept between calls: results go back to the caller or into the monster passed in.
 */
#include "game/battle/TurnRules.h"

#include <algorithm>
#include <limits>

#include "engine/Random.h"

// The tests run from the highest threshold down, so the first match decides: evasion 50 against
// agility 25 gives d = 25, which fails 40 and passes 20, so 3.
int TurnRules::TurnCountMax(float evasionPt, int monsterAgi) {
  const float d = evasionPt - static_cast<float>(monsterAgi);
  if (d >= 40.0f) return 4;
  if (d >= 20.0f) return 3;
  if (d >= -20.0f) return 2;
  return 1;
}

void TurnRules::InitTurnCount(Entity_MonsterData::Param& monster, float evasionPt) {
  monster.InitMaxTurn(ClampTurnMax(TurnCountMax(evasionPt, monster.MonsterAgi)));
  monster.TurnCount = 0;
}

// Returns before touching random when no surprise is possible, so that case uses up no roll.
bool TurnRules::RollSurprise(int fastestAgi, float evasionPt, engine::Random& random) {
  if (!CanSurprise(fastestAgi, evasionPt)) return false;
  return random.Range(0, 100) < MonsterFirstStrikePercent;
}

// The result is not clamped: agility 20 and evasion 45 give 15, but agility 10 and evasion 45 give
// -15.
float TurnRules::EscapeCaughtPercent(int highestAgi, float evasionPt) {
  return static_cast<float>(highestAgi) * 3.0f - evasionPt;
}

int TurnRules::VictoryTotal(int collected) {
  // Doubling in 64 bits keeps a large sum from overflowing int before the clamp; a negative sum
  // becomes 0.
  const long long doubled = static_cast<long long>(collected) * 2;
  return static_cast<int>(std::clamp<long long>(doubled, 0, std::numeric_limits<int>::max()));
}

std::vector<int> TurnRules::DueOrder(const std::vector<const Entity_MonsterData::Param*>& monsters, bool isForce) {
  std::vector<int> due;
  for (std::size_t i = 0; i < monsters.size(); ++i) {
    const auto* m = monsters[i];
    // Dropping null entries here is what lets the sort below dereference every index in due.
    if (m == nullptr || m->IsDead()) continue;
    if (isForce || m->IsMyTurn()) due.push_back(static_cast<int>(i));
  }
  std::stable_sort(due.begin(), due.end(), [&monsters](int a, int b) {
    return monsters[static_cast<std::size_t>(a)]->MonsterAgi > monsters[static_cast<std::size_t>(b)]->MonsterAgi;
  });
  return due;
}
