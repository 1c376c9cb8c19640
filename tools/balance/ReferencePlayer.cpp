/*
 * Builds the standard player for a level and a set of gear tiers, and writes it into the game's
 * shared player and equipment state. Tiers become item ids through SwordId and PieceId, and a
 * level becomes stats through ParamsAt. Apply sets gear first, then stats, then HP and the derived
 * status, replacing what the last battle left.
 */
#include "tools/balance/ReferencePlayer.h"

#include <cmath>

#include "game/battle/PlayerStatus.h"
#include "game/core/PlayerData.h"
#include "game/data/CharacterData.h"
#include "game/data/EquipData.h"
#include "game/data/LevelData.h"
#include "game/equipment/EquipManager.h"

namespace {

// The shares of the growth points, in percent.
constexpr int kShareStr = 40;
// The four shares add up to 100, so raising one means lowering another.
constexpr int kShareVit = 35;
constexpr int kShareDex = 17;
constexpr int kShareAgi = 8;

constexpr int kSwordType = 5;
// This table, kWornGear and kPieceSlot are all indexed by Piece and must keep the same order.
constexpr std::array<int, ReferencePlayer::ArmourPieces> kPieceType = {9, 11, 10, 14, 13, 12};
// The worn gear of a new game, by piece (-1: that slot starts empty).
constexpr std::array<int, ReferencePlayer::ArmourPieces> kWornGear = {-1, 11010, -1, 14020, 13030, 12010};
constexpr std::array<EquipManager::EquipType, ReferencePlayer::ArmourPieces> kPieceSlot = {
    EquipManager::EquipType::Shield, EquipManager::EquipType::Armor,  EquipManager::EquipType::Helm,
    EquipManager::EquipType::Mantle, EquipManager::EquipType::Shoes, EquipManager::EquipType::Gloves};

// Multiplying comes first because a share divided by 100 would be 0 in whole numbers. 50 points at
// 35 percent give 17, and at a cost of 3 that is a raise of 5; the rest is dropped. A stat without
// a cost does not grow.
int Raise(int points, int sharePercent, int cost) { return cost > 0 ? points * sharePercent / 100 / cost : 0; }

}  // namespace

ReferencePlayer::Params ReferencePlayer::ParamsAt(int level) {
  Params p;
  const auto* body = CharacterData::GetInstance().GetCharacterByIndex(CharacterId);
  if (body == nullptr) return p;
  int points = 0;
  // Growth starts at level 2, so level 1 has the bare body. The points are summed before they are
  // shared out, so rounding happens once per stat and not at each level.
  for (int l = 2; l <= level; ++l) points += LevelData::GetInstance().GetGrowPointByGrowTypeAndLevel(body->GrowType, l);
  p.vit = body->VIT + Raise(points, kShareVit, body->growVIT);
  p.str = body->STR + Raise(points, kShareStr, body->growSTR);
  p.dex = body->DEX + Raise(points, kShareDex, body->growDEX);
  p.agi = body->AGI + Raise(points, kShareAgi, body->growAGI);
  p.intel = body->INT;
  p.men = body->MEN;
  return p;
}

// Tier 3 gives 5 * 1000 + 300 = 5300. Tier 0 has no sword, and -1 leaves the slot empty.
int ReferencePlayer::SwordId(int tier) { return tier <= 0 || tier > MaxTier ? -1 : kSwordType * 1000 + tier * 100; }

int ReferencePlayer::PieceId(Piece piece, int tier) {
  const auto index = static_cast<std::size_t>(piece);
  if (tier > MaxTier) return -1;
  // The third piece at tier 2 is 10 * 1000 + 200 = 10200, while at tier 0 it has no worn gear and
  // gives -1.
  return tier <= 0 ? kWornGear[index] : kPieceType[index] * 1000 + tier * 100;
}

std::array<int, ReferencePlayer::ArmourPieces> ReferencePlayer::ArmourTiers(double armourTier) {
  const int base = static_cast<int>(std::floor(armourTier));
  // For 1.5 this is 3, so the first three pieces get tier 2 and the others tier 1. For 1.95 it
  // rounds to 6 and all get tier 2. A whole tier gives 0, so MaxTier itself is not exceeded.
  const int newer = static_cast<int>(std::lround((armourTier - base) * ArmourPieces));
  std::array<int, ArmourPieces> tiers{};
  for (int i = 0; i < ArmourPieces; ++i) tiers[static_cast<std::size_t>(i)] = i < newer ? base + 1 : base;
  return tiers;
}

std::vector<int> ReferencePlayer::OutfitIds(const Outfit& outfit) {
  std::vector<int> ids;
  if (const int sword = SwordId(outfit.weaponTier); sword > 0) ids.push_back(sword);
  for (int i = 0; i < ArmourPieces; ++i) {
    const int id = PieceId(static_cast<Piece>(i), outfit.armourTiers[static_cast<std::size_t>(i)]);
    if (id > 0) ids.push_back(id);
  }
  return ids;
}

// Does not check the level. After a false return the player may be half dressed, since slots
// filled before a missing record keep their new gear.
bool ReferencePlayer::Apply(int level, const Outfit& outfit, std::string& error) {
  PlayerData& player = PlayerData::GetInstance();
  if (player.characterId != CharacterId || player.GetCurrentCharacter() == nullptr) {
    if (!player.ChangeCharacter(CharacterId)) {
      error = "no character " + std::to_string(CharacterId);
      return false;
    }
  }
  if (outfit.weaponTier < 0 || outfit.weaponTier > MaxTier) {
    error = "no weapon tier " + std::to_string(outfit.weaponTier);
    return false;
  }
  // Tiers are checked before any slot is touched; PieceId would otherwise turn a tier that is too
  // high into an empty slot without an error.
  for (int tier : outfit.armourTiers) {
    if (tier < 0 || tier > MaxTier) {
      error = "no armour tier " + std::to_string(tier);
      return false;
    }
  }
  EquipManager& equip = EquipManager::GetInstance();
  auto put = [&](EquipManager::EquipType slot, int id) {
    // Empty slots must be cleared too, or a piece from the last outfit would stay on.
    if (id <= 0) {
      equip.SetEquipSlotItem(slot, std::nullopt);
      return true;
    }
    const auto* record = EquipData::GetInstance().GetItemData(id);
    if (record == nullptr) {
      error = "no equipment " + std::to_string(id);
      return false;
    }
    equip.SetEquipSlotItem(slot, EquipItemInfo(*record, 0, false, EquipItemInfo::StatusType::Normal));
    return true;
  };
  for (auto slot : {EquipManager::EquipType::Accessory1, EquipManager::EquipType::Accessory2,
                    EquipManager::EquipType::Accessory3}) {
    // The outfit has no accessories, so any still worn would distort the figures. Clearing cannot
    // fail, so the result is not looked at.
    put(slot, -1);
  }
  if (!put(EquipManager::EquipType::Weapon, SwordId(outfit.weaponTier))) return false;
  for (int i = 0; i < ArmourPieces; ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (!put(kPieceSlot[index], PieceId(static_cast<Piece>(i), outfit.armourTiers[index]))) return false;
  }
  const Params p = ParamsAt(level);
  player.playerLv = level;
  player.playerExp = 0;
  player.playerVit = p.vit;
  player.playerStr = p.str;
  player.playerInt = p.intel;
  player.playerAgi = p.agi;
  player.playerDex = p.dex;
  player.playerMen = p.men;
  player.ResetBattleParameter();
  player.RecoveryAllStatus(true);
  player.isCursedInThisBattle = false;
  // HP is filled only after gear and stats are in place, so that the maximum is the one for this
  // outfit.
  player.playerHp = player.PlayerMaxHp();
  PlayerStatus::GetInstance().CalcStatus();
  return true;
}
