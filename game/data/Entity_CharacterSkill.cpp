/*
 * Turns a character skill row into display text and a boost number. SkillTypeId decides which
 * columns count: BoostPercent and Desc both switch on it, and Desc takes the name of the raised
 * value from UpTypeString. Columns ties the table's column names to the fields.
 */
#include "game/data/Entity_CharacterSkill.h"

#include "engine/Log.h"
#include "game/core/StringData.h"

using P = Entity_CharacterSkill::Param;

// Indexed by UpTargetId, so the order must follow UpValueType: 0 is physical attack, 4 is evasion
// rate.
const std::array<Str, 5> P::listStrUpValueType = {
    Str::SHORT_TEXT_PHYSICAL_ATK, Str::SHORT_TEXT_PHYSICAL_DEF, Str::SHORT_TEXT_MAGIC_ATK,
    Str::SHORT_TEXT_MAGIC_DEF,    Str::SHORT_TEXT_EVASION_RATE,
};

std::string P::UpTypeString() const {
  if (UpTargetId >= 0 && UpTargetId < static_cast<int>(listStrUpValueType.size())) {
    return StringData::Get(listStrUpValueType[static_cast<std::size_t>(UpTargetId)]);
  }
  engine::Log::Error("UpTypeString: invalid UpTargetId = " + std::to_string(UpTargetId));
  return StringData::Get(Str::DUMMY_TEXT);
}

float P::BoostPercent() const {
  switch (Type()) {
    case SkillType::AttackBoostByWeapon: return static_cast<float>(UpValue);
    case SkillType::ParamBoostByHP: return static_cast<float>(UpPercent);
  }
  // Reached when SkillTypeId matches no SkillType, since the cast in Type is unchecked; such a
  // skill boosts nothing, and Desc gives an empty text for it.
  return 0.0f;
}

std::string P::Desc() const {
  switch (Type()) {
    case SkillType::ParamBoostByHP:
      return StringData::Format(Str::CHARA_SKILL_DESC_ABILITY_UP_BY_HP_DOWN, HPPercent, UpTypeString(), UpPercent);
    case SkillType::AttackBoostByWeapon:
      return StringData::Format(Str::CHARA_SKILL_DESC_ATK_UP_BY_WEAPON,
                                Entity_EquipData::Param::GetTypeName(WeaponType()), UpTypeString(), UpValue);
  }
  return "";
}

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("Id", &P::Id),
      Col("SkillTypeId", &P::SkillTypeId),
      Col("UpTargetId", &P::UpTargetId),
      Col("HPPercent", &P::HPPercent),
      Col("UpPercent", &P::UpPercent),
      Col("WeaponTargetId", &P::WeaponTargetId),
      Col("UpValue", &P::UpValue),
  };
  return columns;
}
