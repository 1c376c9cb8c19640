/*
 * Holds the prices, odds and effects of the random events, apart from their screens. Functions
 * that pay, roll or reward act on the player at once and return what happened for the caller to
 * show. Paying is separate from the effect: PayRest comes with TakeRest, and PayPotion with
 * DrinkPotion, so the caller has to make both calls.
 */
#include "game/dungeon/EventRules.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/PlayerData.h"
#include "game/core/Probability.h"
#include "game/data/MaterialData.h"
#include "game/items/MaterialManager.h"

// Keeps the level formulas within 1 to 999: level 0 is priced as 1, and the largest trap damage,
// 4990030, still fits an int.
int EventRules::DungeonLevel(int level) { return std::clamp(level, 1, 999); }

int EventRules::GetInnPrice(int dungeonLevel) { return DungeonLevel(dungeonLevel) * 50; }

void EventRules::PayRest(PlayerData& player, int price) { player.MinusGold(price); }

EventRules::Rest EventRules::TakeRest(PlayerData& player, bool isPaid, int percentHeal) {
  Rest rest;
  // A paid rest heals without a roll; only an unpaid one risks the gold.
  if (isPaid || Probability::DetectFromPercent(percentHeal)) {
    player.RecoveryHpFull();
    rest.healed = true;
    return rest;
  }
  const int before = player.CoinCount();
  player.LostHalfGold();
  // Measured from the purse, so the reported loss matches what LostHalfGold really took, whatever
  // its rounding.
  rest.goldLost = before - player.CoinCount();
  return rest;
}

// Integer division steps the price every ten levels: 29 costs 3, 30 costs 4, 89 costs 9 and 90 or
// more costs 10.
int EventRules::GetStoneNumLevelUpPotion(int playerLv) {
  if (playerLv < 30) return 3;
  if (playerLv >= 90) return 10;
  return playerLv / 10 + 1;
}

int EventRules::GetPriceCheapLevelUpPotion(int playerLv) { return playerLv * 30; }

bool EventRules::PayPotion(PlayerData& player, bool isLuxury) {
  const int lv = player.PlayerLv();
  if (isLuxury) {
    const int stones = GetStoneNumLevelUpPotion(lv);
    if (player.StoneCount() < stones) return false;
    player.MinusStone(stones);
    return true;
  }
  const int gold = GetPriceCheapLevelUpPotion(lv);
  if (player.CoinCount() < gold) return false;
  player.MinusGold(gold);
  return true;
}

// Returns 0 when no level is gained, either at the maximum level or after a failed roll. The
// luxury potion skips the roll.
int EventRules::DrinkPotion(PlayerData& player, bool isLuxury, int percentSuccess) {
  if (player.IsLevelMax()) return 0;
  if (!isLuxury && !Probability::DetectFromPercent(percentSuccess)) return 0;
  return player.LevelUpByItem();
}

// Has three outcomes: isTrap after a failed roll, found with a material, or neither when the
// floor's data offers nothing usable. A trap is only reported; its damage comes from
// RollFloorTrap.
EventRules::FloorFind EventRules::CheckFloor(const Entity_DungeonEvent::Param* row, int percentFind) {
  FloorFind find;
  if (!Probability::DetectFromPercent(percentFind)) {
    find.isTrap = true;
    return find;
  }
  if (row == nullptr || row->listMaterialInfo.empty()) {
    engine::Log::Error("CheckFloor: the floor has no material to find; nothing is there");
    return find;
  }
  const int id = Entity_DungeonEvent::Param::GetRandomId(row->listMaterialInfo);
  if (!MaterialData::GetInstance().Exists(id)) {
    engine::Log::Error("CheckFloor: the floor's material " + std::to_string(id) + " has no record; nothing is there");
    return find;
  }
  find.found = true;
  find.materialId = id;
  find.added = MaterialManager::GetInstance().AddItem(id, 1);
  return find;
}

int EventRules::GetFloorTrapDamage(int dungeonLevel) {
  const int level = DungeonLevel(dungeonLevel);
  // Grows with the square of the level: 30 at level 1 and 525 at level 10.
  return level * level * 5 + 25;
}

// No value means the player evaded, and the damage is returned without being applied.
std::optional<int> EventRules::RollFloorTrap(float evasionPt, int dungeonLevel) {
  if (Probability::DetectFromPercent(evasionPt)) return std::nullopt;
  return GetFloorTrapDamage(dungeonLevel);
}

int EventRules::DevilOffering(PlayerData& player) {
  // Rounds down, so 101 HP offers 50 and a player with 1 HP offers 0.
  const int taken = player.PlayerHp() / 2;
  player.AddDamage(taken);
  return taken;
}

EventRules::Devil EventRules::RollDevil(PlayerData& player, int percentCard, int percentLevel) {
  if (Probability::DetectFromPercent(percentCard)) return Devil::CardPowerUp;
  // Rolled only after the card roll fails, so its real chance is smaller: with 30 and 50 percent,
  // a level comes in 35 of 100 cases and the curse in the other 35. CardPowerUp is only reported,
  // with nothing changed here.
  if (Probability::DetectFromPercent(percentLevel)) {
    if (player.IsLevelMax()) return Devil::NoEffect;
    player.LevelUpByItem();
    player.RecoveryAllStatus(true);
    return Devil::LevelUp;
  }
  player.SetCurse(true);
  player.SetIsCursedInThisBattle(false);
  return Devil::Curse;
}

bool EventRules::Pray(PlayerData& player, int percentCure) {
  if (!Probability::DetectFromPercent(percentCure)) return false;
  player.RecoveryAllStatus(true);
  return true;
}

int EventRules::GetShrineGold(int playerLv, int dungeonLevel) { return playerLv * DungeonLevel(dungeonLevel) * 5; }

// For r from 0 to 99 this gives one level in 50 percent of draws, two in 35, three in 10 and four
// in 5.
int EventRules::ShrinePowerLevels(int r) {
  if (r < 50) return 1;
  if (r < 85) return 2;
  if (r < 95) return 3;
  return 4;
}

int EventRules::DrawShrinePowerLevels() { return ShrinePowerLevels(engine::Random::Get().Range(0, 100)); }
