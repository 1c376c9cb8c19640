#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_SkillData.h"
#include "game/data/TableLookup.h"

// Lookup of the card and weapon skills.
class SkillData : public TableLookup<SkillData, Entity_SkillData::Param> {
 public:
  static constexpr const char* data_file = "Data/SkillData";
  // The skill with this id. A negative id gives null; an unknown id logs and gives the first row.
  Param* GetItemData(int itemId);
  bool Exists(int itemId);
  // The first skill of this weapon type, or null.
  Param* GetWeaponSkill(Entity_EquipData::Param::Type type);
  static std::string GetName(const Param& skill) { return skill.Name(); }
  static std::string GetDescription(const Param& skill) { return skill.Desc(); }
  const std::vector<Param>& ListItem() const { return list; }

 private:
  friend class TableLookup<SkillData, Param>;
  SkillData() = default;
};
