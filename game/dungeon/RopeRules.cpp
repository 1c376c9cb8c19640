/*
 * Decides what pulling the rope brings and how much damage its trap does once a card has been
 * played against it.
 */
#include "game/dungeon/RopeRules.h"

#include <algorithm>

#include "engine/Random.h"
#include "game/battle/CardStatus.h"
#include "game/core/Probability.h"
#include "game/dungeon/EventRules.h"

// With 40 and 40, r 0 to 39 is the magic wall, 40 to 79 the rock fall and 80 to 99 the chest.
RopeRules::Pull RopeRules::PickPull(int r, int percentMagicWall, int percentRockFall) {
  if (r < percentMagicWall) return Pull::MagicWall;
  if (r < percentMagicWall + percentRockFall) return Pull::RockFall;
  return Pull::Treasure;
}

RopeRules::Pull RopeRules::RollPull(int percentMagicWall, int percentRockFall) {
  return PickPull(engine::Random::Get().Range(0, 100), percentMagicWall, percentRockFall);
}

// At L 3 a level 2 card gives 150 + 2 x 150 / -5 = 90.
int RopeRules::GetDamage(int cardLv, int dungeonLevel) {
  if (cardLv == 5) return 0;
  const float damage = static_cast<float>(EventRules::DungeonLevel(dungeonLevel) * 50);
  const float softened = damage + static_cast<float>(cardLv) * damage / -5.0f;
  return static_cast<int>(softened);
}

int RopeRules::GetPercentClear(const CardStatus* card, int playerParam) {
  if (card == nullptr || card->IsEmpty()) return 0;
  return std::min(100, playerParam + static_cast<int>(card->CardPower) * 10);
}

int RopeRules::RollTrapDamage(int damage, int percentClear) {
  const bool stopped = Probability::DetectFromPercent(percentClear);
  return stopped || damage <= 0 ? 0 : damage;
}
