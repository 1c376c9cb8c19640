/*
 * Describes one kind of equipment as a table row and answers which slot, category and effect it
 * has. The row keeps type, effect and attribute as plain integers, and small predicates and
 * unchecked casts turn them into meaning. Slot tests combine EquipType with TypeHand, so both must
 * be right for an item to be wearable in the intended slot.
 */
#pragma once
#include <array>
#include <string>
#include <vector>

#include "Str.h"
#include "game/data/Entity_MonsterData.h"
#include "game/data/TableReader.h"

// Table EquipData: one equipment kind.
struct Entity_EquipData {
  struct Param {
    // The numbers are stored in the table and index listTypeNameStr, and the category tests below
    // use them as literal ranges. Renumbering needs all three changed together. Max is the count,
    // not a type.
    enum class Type : int {
      Accessory = 0, Hummer = 1, Axe = 2, Spear = 3, Dagger = 4, Sword = 5, Knuckle = 6, Bow = 7,
      Wand = 8, Shield = 9, Helm = 10, Armor = 11, Gloves = 12, Shoes = 13, Mantle = 14,
      ThunderRod1 = 15, IceRod1 = 16, FireRod1 = 17, ThunderRod2 = 18, IceRod2 = 19, FireRod2 = 20,
      ThunderRod3 = 21, IceRod3 = 22, FireRod3 = 23, Max = 24
    };
    // ResistAll at 6 also satisfies each single resistance test below.
    enum class SpecialFumcType : int {
      None = 0, ResistPoison = 1, ResistParalysis = 2, ResistBleed = 3, ResistStone = 4,
      ResistCurse = 5, ResistAll = 6, PlusVit = 7, PlusAgi = 8, PlusStr = 9, PlusDex = 10,
      PlusInt = 11, PlusMen = 12, Max = 13
    };
    // TypeHand takes part in the slot tests for weapons only; a shield goes to the shield slot
    // whatever its value.
    enum class HandType : int { Main = 0, TwoHand = 1, Sub = 2 };
    enum class AttributeType : int { None = 0, Light = 1, Dark = 2, Fire = 3, Ice = 4, Dragon = 5, Max = 6 };

    int Id = 0;
    std::string Image;
    std::string NameJp;
    std::string NameEn;
    int Rare = 0;
    int EquipType = 0;  // Type
    HandType TypeHand = HandType::Main;
    int Attr = 0;  // AttributeType
    float Blow = 0.0f, Slash = 0.0f, Stab = 0.0f;
    float Atk = 0.0f, Mag = 0.0f, DefPhy = 0.0f, DefMag = 0.0f, EvaPhy = 0.0f;
    int HitRate = 0;
    float Weight = 0.0f;
    int Price = 0;
    int SpecialFunc = 0;  // SpecialFumcType
    // Strength of SpecialFunc: shown as a percentage for resistances and as a plus value for stat
    // bonuses.
    float SpecialFuncParam = 0.0f;
    std::string MaterialJp;
    std::string MaterialEn;
    std::string DescJp;
    std::string DescEn;
    int CraftPlaceId = 0;
    // Crafting materials, with -1 as the default.
    int Material1 = -1, Material2 = -1, Material3 = -1, Material4 = -1;

    static const std::array<Str, 25> listTypeNameStr;
    static const std::array<Str, 14> listSpecialNameStr;

    const std::string& Name() const;
    const std::string& Material() const;
    const std::string& Desc() const;
    std::string ImagePath() const;
    // A fifth of the price, rounded down by integer division: 99 sells for 19, and a price below 5
    // sells for 0.
    int SellPrice() const { return Price / 5; }

    Type GetEquipType() const;  // logs a type outside 0..23 and still gives the raw value
    std::string TypeName() const;
    static std::string GetTypeName(Type type);  // a type outside 0..24 gives the dummy text with a log
    std::string SpecialFuncName() const;
    std::string HandTypeName() const;

    bool IsPhysicalWeapon() const;
    bool IsMagicalWeapon() const;
    bool IsWeapon() const { return IsPhysicalWeapon() || IsMagicalWeapon(); }
    bool IsShield() const { return EquipType == static_cast<int>(Type::Shield); }
    // Helm to Mantle; the shield at 9 is left out because it has a slot of its own.
    bool IsArmor() const { return EquipType >= 10 && EquipType <= 14; }
    bool IsAccessory() const { return EquipType == 0; }
    bool IsArmorOrAccessory() const { return IsArmor() || IsAccessory(); }
    bool isMainWeapon() const { return IsWeapon() && TypeHand == HandType::Main; }
    bool isTwoHandWeapon() const { return IsWeapon() && TypeHand == HandType::TwoHand; }
    bool isSubWeapon() const { return IsWeapon() && TypeHand == HandType::Sub; }
    // No item passes both slot tests: main and two-hand weapons belong here, while shields and sub
    // weapons belong to the shield slot. Armor and accessories pass neither.
    bool IsWeaponSlotItem() const { return isMainWeapon() || isTwoHandWeapon(); }
    bool IsShieldSlotItem() const { return IsShield() || isSubWeapon(); }

    // Unchecked cast, so a number outside the enum passes through unchanged.
    SpecialFumcType SpecialEffect() const { return static_cast<SpecialFumcType>(SpecialFunc); }
    bool IsResistPoison() const { return SpecialFunc == 1 || SpecialFunc == 6; }
    bool IsResistParalysis() const { return SpecialFunc == 2 || SpecialFunc == 6; }
    bool IsResistBleed() const { return SpecialFunc == 3 || SpecialFunc == 6; }
    bool IsResistStone() const { return SpecialFunc == 4 || SpecialFunc == 6; }
    bool IsResistCurse() const { return SpecialFunc == 5 || SpecialFunc == 6; }

    AttributeType Attribute() const { return static_cast<AttributeType>(Attr); }
    Entity_MonsterData::Param::AttrType GetValidateMonsterType() const;
    // These three are independent, so a weapon with both Blow and Slash above zero counts as both.
    bool IsBlow() const { return Blow != 0.0f; }
    bool IsSlash() const { return Slash != 0.0f; }
    bool IsStab() const { return Stab != 0.0f; }

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
