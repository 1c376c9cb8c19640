/*
 * Holds a skill row with its enum columns as plain ints, which the typed accessors cast on
 * reading. Target, damage type and added effect are cast without a range check, so a number
 * outside the enum comes through unchanged and a switch over it needs a default. Only the weapon
 * type is checked first.
 */
#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_EquipData.h"
#include "game/data/TableReader.h"

// Table SkillData: one skill of a skill card or a weapon.
struct Entity_SkillData {
  struct Param {
    // The values are the numbers stored in the table, so renumbering them changes the meaning of
    // existing rows.
    enum class Target : int { Single = 0, All = 1, Random = 2, MySelf = 3 };
    enum class DamageType : int { DexPlus = 0, StrPlus = 1, NormalDouble = 2, MagUp = 3, Thunder = 4, Ice = 5, Fire = 6 };
    enum class PlusSkillType : int { None = 0, DefDown = 1, TurnStop = 2, Barrage = 3 };

    int Id = 0;
    std::string NameJp, NameEn;
    std::string DescJp, DescEn;
    std::string DescShortJp, DescShortEn;
    int targetType = 0;  // Target
    int skillType = 0;   // DamageType
    float SkillUpRate = 0.0f;
    int addSkillType = 0;  // PlusSkillType
    float AddSkillTypeRate = 0.0f;
    int WeaponId = -1;  // equipment Type of the weapon whose skill this is; outside 0..23: no weapon skill
    std::string EffectPath;
    std::string DescShort2Jp, DescShort2En;

    const std::string& Name() const;
    const std::string& Desc() const;
    const std::string& DescShort() const;
    const std::string& DescShort2() const;
    Target TargetType() const { return static_cast<Target>(targetType); }
    DamageType Type() const { return static_cast<DamageType>(skillType); }
    PlusSkillType AddSkillType() const { return static_cast<PlusSkillType>(addSkillType); }
    bool IsWeaponSkill() const { return WeaponId >= 0 && WeaponId <= 23; }
    // Max means no weapon skill: WeaponId 23 is still cast to a Type, while 24 and -1 give Max.
    Entity_EquipData::Param::Type WeaponType() const {
      return IsWeaponSkill() ? static_cast<Entity_EquipData::Param::Type>(WeaponId)
                             : Entity_EquipData::Param::Type::Max;
    }

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
