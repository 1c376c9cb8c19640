/*
 * Derives names, categories and attributes of equipment from the raw integers of its table row.
 * EquipType drives the type names and the weapon tests, while SpecialFunc selects both the label
 * and the number format of the special effect. The two name arrays are indexed directly by those
 * integers, so their order is tied to the enums in the header. Values out of range are logged and
 * shown as the dummy text.
 */
#include "game/data/Entity_EquipData.h"

#include "engine/Log.h"
#include "game/core/Const.h"
#include "game/core/StringData.h"
#include "game/data/TableText.h"

using P = Entity_EquipData::Param;

// One entry per Type value in enum order, plus a dummy text at index 24 for Type::Max. Inserting a
// type in the middle shifts the names of all later ones.
const std::array<Str, 25> P::listTypeNameStr = {
    Str::EWC_WEAPON_TYPE_ACCESSORY,     Str::EWC_WEAPON_TYPE_HUMMER,      Str::EWC_WEAPON_TYPE_AXE,
    Str::EWC_WEAPON_TYPE_SPEAR,         Str::EWC_WEAPON_TYPE_DAGGER,      Str::EWC_WEAPON_TYPE_SWORD,
    Str::EWC_WEAPON_TYPE_KNUCKLE,       Str::EWC_WEAPON_TYPE_BOW,         Str::EWC_WEAPON_TYPE_WAND,
    Str::EWC_WEAPON_TYPE_SHIELD,        Str::EWC_WEAPON_TYPE_HELM,        Str::EWC_WEAPON_TYPE_ARMOR,
    Str::EWC_WEAPON_TYPE_GLOVES,        Str::EWC_WEAPON_TYPE_SHOES,       Str::EWC_WEAPON_TYPE_MANTLE,
    Str::EWC_WEAPON_TYPE_WAND_THUNDER1, Str::EWC_WEAPON_TYPE_WAND_ICE1,   Str::EWC_WEAPON_TYPE_WAND_FIRE1,
    Str::EWC_WEAPON_TYPE_WAND_THUNDER2, Str::EWC_WEAPON_TYPE_WAND_ICE2,   Str::EWC_WEAPON_TYPE_WAND_FIRE2,
    Str::EWC_WEAPON_TYPE_WAND_THUNDER3, Str::EWC_WEAPON_TYPE_WAND_ICE3,   Str::EWC_WEAPON_TYPE_WAND_FIRE3,
    Str::DUMMY_TEXT,
};

// Follows SpecialFumcType: 0 none, 1 to 6 resistances, 7 to 12 stat bonuses, 13 the dummy text for
// Max. PlusMen at 12 uses the PS_LBL_CHA label.
const std::array<Str, 14> P::listSpecialNameStr = {
    Str::EWC_EQUIP_SKILL_NONE,          Str::EWC_EQUIP_SKILL_RESIST_POISON, Str::EWC_EQUIP_SKILL_RESIST_PARALYSIS,
    Str::EWC_EQUIP_SKILL_RESIST_BLEED,  Str::EWC_EQUIP_SKILL_RESIST_STONE,  Str::EWC_EQUIP_SKILL_RESIST_CURSE,
    Str::EWC_EQUIP_SKILL_RESIST_ALL,    Str::PS_LBL_VIT,                    Str::PS_LBL_AGI,
    Str::PS_LBL_STR,                    Str::PS_LBL_DEX,                    Str::PS_LBL_INT,
    Str::PS_LBL_CHA,                    Str::DUMMY_TEXT,
};

const std::string& P::Name() const { return TableText::Pick(NameJp, NameEn); }
const std::string& P::Material() const { return TableText::Pick(MaterialJp, MaterialEn); }
const std::string& P::Desc() const { return TableText::Pick(DescJp, DescEn); }
std::string P::ImagePath() const { return std::string(Const::Path::Equip) + Image; }

P::Type P::GetEquipType() const {
  if (EquipType < 0 || EquipType > 23) {
    engine::Log::Error(Name() + " 's EquipType is invalidate! " + std::to_string(EquipType));
  }
  // The cast doesn't correct a bad value, so the result may match no enumerator and must be
  // checked before it serves as an index.
  return static_cast<Type>(EquipType);
}

std::string P::TypeName() const {
  if (EquipType >= 0 && EquipType <= 23) {
    return StringData::Get(listTypeNameStr[static_cast<std::size_t>(EquipType)]);
  }
  engine::Log::Error(Name() + " 's EquipType is invalidate!");
  return StringData::Get(Str::DUMMY_TEXT);
}

// Takes any Type without needing a record, as the skill description does for its weapon. Unlike
// TypeName it accepts 24, which gives the dummy text without a log.
std::string P::GetTypeName(Type type) {
  const int index = static_cast<int>(type);
  if (index >= 0 && index < static_cast<int>(listTypeNameStr.size())) {
    return StringData::Get(listTypeNameStr[static_cast<std::size_t>(index)]);
  }
  engine::Log::Error("GetTypeName: invalid type = " + std::to_string(index));
  return StringData::Get(Str::DUMMY_TEXT);
}

std::string P::SpecialFuncName() const {
  std::string label;
  if (SpecialFunc >= 0 && SpecialFunc <= 12) {
    label = StringData::Get(listSpecialNameStr[static_cast<std::size_t>(SpecialFunc)]);
  } else {
    engine::Log::Error(Name() + " 's SpecialFunc is invalidate!");
    label = StringData::Get(Str::DUMMY_TEXT);
  }
  // The cast drops the fraction, so 12.7 is shown as 12.
  const std::string value = std::to_string(static_cast<int>(SpecialFuncParam));
  // Resistances read as a percentage and stat bonuses as an addition: a parameter of 15 gives the
  // label followed by " 15%" for type 1, but "+15" for type 7. Type 0 and invalid types return the
  // label without a number.
  if (SpecialFunc >= 1 && SpecialFunc <= 6) return label + " " + value + "%";
  if (SpecialFunc >= 7 && SpecialFunc <= 12) return label + "+" + value;
  return label;
}

// Any value other than TwoHand or Sub is shown as a main hand item.
std::string P::HandTypeName() const {
  if (TypeHand == HandType::TwoHand) return StringData::Get(Str::EWC_LABEL_TWOHAND);
  if (TypeHand == HandType::Sub) return StringData::Get(Str::EWC_LABEL_SUB);
  return StringData::Get(Str::EWC_LABEL_MAIN);
}

bool P::IsPhysicalWeapon() const { return EquipType >= 1 && EquipType <= 7; }
// Magical types form two ranges, since the plain wand is 8 and the elemental rods are 15 to 23;
// the shield, armor and mantle types 9 to 14 lie between them.
bool P::IsMagicalWeapon() const { return EquipType == 8 || (EquipType >= 15 && EquipType <= 23); }

// Maps by name rather than by number, so the two enums needn't share their values. An Attr outside
// the known attributes becomes None.
Entity_MonsterData::Param::AttrType P::GetValidateMonsterType() const {
  using M = Entity_MonsterData::Param::AttrType;
  switch (Attribute()) {
    case AttributeType::Light: return M::Light;
    case AttributeType::Dark: return M::Dark;
    case AttributeType::Fire: return M::Fire;
    case AttributeType::Ice: return M::Ice;
    case AttributeType::Dragon: return M::Dragon;
    default: return M::None;
  }
}

const std::vector<TableColumn<P>>& P::Columns() {
  // Built once, on the first call, and shared by all later ones. The crafting columns at the end
  // are marked optional; their fields default to 0 for the place and -1 for the materials.
  static const std::vector<TableColumn<P>> columns = {
      Col("Id", &P::Id),
      Col("Image", &P::Image),
      Col("NameJp", &P::NameJp),
      Col("NameEn", &P::NameEn),
      Col("Rare", &P::Rare),
      Col("EquipType", &P::EquipType),
      Col("TypeHand", &P::TypeHand),
      Col("Attr", &P::Attr),
      Col("Blow", &P::Blow),
      Col("Slash", &P::Slash),
      Col("Stab", &P::Stab),
      Col("Atk", &P::Atk),
      Col("Mag", &P::Mag),
      Col("DefPhy", &P::DefPhy),
      Col("DefMag", &P::DefMag),
      Col("EvaPhy", &P::EvaPhy),
      Col("HitRate", &P::HitRate),
      Col("Weight", &P::Weight),
      Col("Price", &P::Price),
      Col("SpecialFunc", &P::SpecialFunc),
      Col("SpecialFuncParam", &P::SpecialFuncParam),
      Col("MaterialJp", &P::MaterialJp),
      Col("MaterialEn", &P::MaterialEn),
      Col("DescJp", &P::DescJp),
      Col("DescEn", &P::DescEn),
      Col("CraftPlaceId", &P::CraftPlaceId, ColumnNeed::Optional),
      Col("Material1", &P::Material1, ColumnNeed::Optional),
      Col("Material2", &P::Material2, ColumnNeed::Optional),
      Col("Material3", &P::Material3, ColumnNeed::Optional),
      Col("Material4", &P::Material4, ColumnNeed::Optional),
  };
  return columns;
}
