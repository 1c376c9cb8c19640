#pragma once
#include <array>
#include <string>
#include <vector>

// The reference player of the level curve: Aren (character 50) spending his growth points 40 % on STR,
// 35 % on VIT, 17 % on DEX and 8 % on AGI, with a sword, a shield and the armour of the tiers the curve
// names. Puts that body into PlayerData and its gear into EquipManager's slots.
class ReferencePlayer {
 public:
  static constexpr int CharacterId = 50;
  // Armour pieces in the order a player buys them (the first ones of a fractional tier are the new ones).
  static constexpr int ArmourPieces = 6;
  // The highest tier the id scheme holds (tier x 100 within a type's thousand).
  static constexpr int MaxTier = 9;
  enum class Piece { Shield, Armour, Helm, Mantle, Boots, Gloves };

  struct Params {
    int vit = 0, str = 0, intel = 0, agi = 0, dex = 0, men = 0;
  };
  // The parameters at a level: the character's base values plus the growth points of levels 2..level
  // spent in the shares above, each share bought whole at the parameter's cost.
  static Params ParamsAt(int level);

  // The equipment ids of a tier: the sword (tier 0: none) and each armour piece (tier 0: the worn gear,
  // none for the shield and the helm). -1 for none or a tier outside 0..MaxTier; ids follow EquipType x 1000
  // + tier x 100.
  static int SwordId(int tier);
  static int PieceId(Piece piece, int tier);
  // The tier of each armour piece for a fractional armour tier.
  static std::array<int, ArmourPieces> ArmourTiers(double armourTier);

  // The whole outfit: a weapon tier and the armour tiers. Missing records are reported in errors.
  struct Outfit {
    int weaponTier = 1;
    std::array<int, ArmourPieces> armourTiers{};
  };
  static std::vector<int> OutfitIds(const Outfit& outfit);

  // Makes the player this body at the level with the outfit: parameters, full HP, no bad status, no boost,
  // the slots holding exactly the outfit (accessories empty). False, with the reason, when a piece or the
  // character has no record.
  static bool Apply(int level, const Outfit& outfit, std::string& error);
};
