/*
 * Decides chest contents, prices and monster finds as plain values, keeping no state between
 * calls. The percent rolls all go through Probability, and the amounts are computed from the
 * level. A beaten monster's find travels from its data through FindOf into a DropFind, then
 * through DropText into the save's text, and ParseDrop turns that text back into an equal
 * DropFind.
 */
#include "game/dungeon/TreasureRules.h"

#include <iterator>
#include <optional>
#include <string>

#include "engine/Log.h"
#include "game/battle/CardStatus.h"
#include "game/core/Lib.h"
#include "game/core/Probability.h"
#include "game/dungeon/EventRules.h"
#include "game/equipment/EquipManager.h"

TreasureRules::Outcome TreasureRules::RollNormalChest(const Chances& chances) {
  // Each chance applies only to what the rolls above left over, so reordering these lines changes
  // the shares even with equal settings: with the defaults an item gets 40 % of the remaining 60 %
  // x 80 %, which is 19.2 %.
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
  // The level goes through EventRules first, and the result is squared: a level of 3 there gives 3
  // x 3 x 10 = 90 gold.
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

TreasureRules::DropFind TreasureRules::FindOf(const Entity_MonsterData::Param& monster) {
  DropFind find;
  find.kind = DropKind(monster);
  find.monsterId = monster.MonsterID;
  switch (find.kind) {
    case Drop::Item: find.id = monster.DropItemId; break;
    case Drop::Equip: find.id = monster.DropEquipId; break;
    case Drop::Material: find.id = monster.DropMaterialId; break;
    case Drop::Crystal: find.id = 0; break;
    // Returns a fresh find, because monsterId is already set above; nothing left must equal a
    // default DropFind, with both ids at -1.
    case Drop::None: return {};
  }
  return find;
}

namespace {

// Indexed by the value of Drop, so the order must follow the enum. These words are written into
// the saved text: renaming one makes ParseDrop refuse finds saved under the old word.
constexpr std::string_view kDropNames[] = {"", "item", "equip", "material", "stone"};

}  // namespace

std::string TreasureRules::DropText(const DropFind& find) {
  if (find.IsNone()) return {};
  return std::string(kDropNames[static_cast<int>(find.kind)]) + ":" + std::to_string(find.id) + ":" +
         std::to_string(find.monsterId);
}

TreasureRules::DropFind TreasureRules::ParseDrop(std::string_view text, std::string* problem) {
  auto fail = [&](const std::string& why) {
    if (problem != nullptr) *problem = "\"" + std::string(text) + "\" " + why;
    return DropFind{};
  };
  if (problem != nullptr) problem->clear();
  // Empty text is the normal form of no find, so it gives none without a reason.
  if (text.empty()) return {};
  const std::size_t first = text.find(':');
  const std::size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
  // Catches both a missing first and a missing second colon. For "item:12:5" the colons are at 4
  // and 7, which cuts out "item", "12" and "5".
  if (second == std::string_view::npos) return fail("is not kind:id:monster");
  const std::string_view name = text.substr(0, first);
  DropFind find;
  // Starts at 1 so that an empty name, as in ":12:5", matches no kind.
  for (int k = 1; k < static_cast<int>(std::size(kDropNames)); ++k) {
    if (name == kDropNames[k]) find.kind = static_cast<Drop>(k);
  }
  if (find.IsNone()) return fail("names no kind of find");
  const std::optional<int> id = Lib::TryStringToInt(text.substr(first + 1, second - first - 1));
  const std::optional<int> monster = Lib::TryStringToInt(text.substr(second + 1));
  if (!id || *id < 0 || !monster || *monster < 0) return fail("has no valid id or monster");
  // Stones have no record, so a valid number here is replaced by 0, as FindOf sets it.
  find.id = find.kind == Drop::Crystal ? 0 : *id;
  find.monsterId = *monster;
  return find;
}
