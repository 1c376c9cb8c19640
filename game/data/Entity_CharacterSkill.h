#pragma once
#include <array>
#include <string>
#include <vector>

#include "Str.h"
#include "game/data/Entity_EquipData.h"
#include "game/data/TableReader.h"

// Table CharacterSkill: the passive skill of a playable body.
struct Entity_CharacterSkill {
  struct Param {
    enum class SkillType : int { ParamBoostByHP = 0, AttackBoostByWeapon = 1 };
    enum class UpValueType : int { PhysicalAtk = 0, PhysicalDef = 1, MagicalAtk = 2, MagicalDef = 3, EvasionRate = 4 };

    int Id = 0;
    int SkillTypeId = 0;     // SkillType
    int UpTargetId = 0;      // UpValueType: the value raised
    int HPPercent = 0;       // ParamBoostByHP: HP threshold in percent
    int UpPercent = 0;       // ParamBoostByHP: raise in percent
    int WeaponTargetId = 0;  // AttackBoostByWeapon: equipment Type of the weapon
    int UpValue = 0;         // AttackBoostByWeapon: raise

    static const std::array<Str, 5> listStrUpValueType;

    SkillType Type() const { return static_cast<SkillType>(SkillTypeId); }
    UpValueType UpType() const { return static_cast<UpValueType>(UpTargetId); }
    Entity_EquipData::Param::Type WeaponType() const {
      return static_cast<Entity_EquipData::Param::Type>(WeaponTargetId);
    }
    std::string UpTypeString() const;  // an UpTargetId outside 0..4 gives the dummy text with a log
    float BoostPercent() const;
    std::string Desc() const;

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
