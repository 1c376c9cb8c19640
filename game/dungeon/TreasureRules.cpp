#include "game/dungeon/TreasureRules.h"

#include <string>

#include "engine/Log.h"
#include "game/battle/CardStatus.h"
#include "game/core/Probability.h"
#include "game/dungeon/EventRules.h"
#include "game/equipment/EquipManager.h"

TreasureRules::Outcome TreasureRules::RollNormalChest(const Chances& chances) {
  if (Probability::DetectFromPercent(chances.percentTrap)) return Outcome::Trap;
  if (Probability::DetectFromPercent(chances.percentMimic)) return Outcome::Mimic;
  if (Probability::DetectFromPercent(chances.percentItem)) return Outcome::Item;
  if (Probability::DetectFromPercent(chances.percentGold)) return Outcome::Gold;
  return Outcome::Equip;
}

bool TreasureRules::IsCrystalTreasureChest(int percentNormal) { return !Probability::DetectFromPercent(percentNormal); }

int TreasureRules::GetCrystalPrice(int dungeonId, int floor) {
  const int price = 5 * EquipManager::GetCrystalTreasureBoxRareLv(dungeonId, floor);
  if (price > 0) return price;
  engine::Log::Error("GetCrystalTreasureMessage: the chest list of dungeon " + std::to_string(dungeonId) +
                     " floor " + std::to_string(floor) + " gives a price of " + std::to_string(price) + "; 5 it is");
  return 5;
}

int TreasureRules::GetGold(int dungeonLevel) {
  const int level = EventRules::DungeonLevel(dungeonLevel);
  return level * level * 10;
}

int TreasureRules::GetExplosionDamage(int dungeonLevel) {
  const int level = EventRules::DungeonLevel(dungeonLevel);
  return level * level * 20;
}

float TreasureRules::GetUnlockPercent(const CardStatus* card, int dungeonLevel, int playerDex) {
  if (card == nullptr || card->IsEmpty()) return 0.0f;
  return card->GetOpenTreasureBoxPercent(dungeonLevel, playerDex);
}

bool TreasureRules::RollUnlock(float percent) { return Probability::DetectFromPercent(percent); }

bool TreasureRules::IsTrapPoison(int percentPoison) { return Probability::DetectFromPercent(percentPoison); }

TreasureRules::Drop TreasureRules::DropKind(const Entity_MonsterData::Param& monster) {
  if (monster.IsHaveDropItem()) return Drop::Item;
  if (monster.IsHaveDropEquip()) return Drop::Equip;
  if (monster.IsHaveDropMaterial()) return Drop::Material;
  if (monster.IsHaveDropCrystal()) return Drop::Crystal;
  return Drop::None;
}
