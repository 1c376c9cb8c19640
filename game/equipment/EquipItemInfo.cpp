/*
 * Turns a table record and a piece's own state into the numbers, the name and the saved text.
 * Attack, magic and defence are scaled by quality and cut to a whole number before the plus level
 * is added, so quality never scales the plus. Which of them take the plus depends on the kind of
 * piece. Without a record the numbers are 0 and the name is empty, while the saved form falls back
 * to the text that was read.
 */
#include "game/equipment/EquipItemInfo.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/core/Const.h"
#include "game/core/Lib.h"
#include "game/core/StringData.h"
#include "game/core/TextFormat.h"

// Indexed by the value of StatusType, so the order has to follow that enumeration.
const std::array<Str, 4> EquipItemInfo::StatusNameList = {
    Str::EWC_WEAPON_STATUS_TYPE_NORMAL, Str::EWC_WEAPON_STATUS_TYPE_MASTER, Str::EWC_WEAPON_STATUS_TYPE_CURSED,
    Str::EWC_WEAPON_STATUS_TYPE_BROKEN};

float EquipItemInfo::QualityFactor(StatusType status) {
  switch (status) {
    case StatusType::Masterpiece: return 1.3f;
    case StatusType::Cursed: return 0.5f;
    case StatusType::Broken: return 0.7f;
    case StatusType::Normal: break;
  }
  return 1.0f;
}

std::optional<EquipItemInfo> EquipItemInfo::Create(const Record* record, int plusAtk, bool isUnknown,
                                                   StatusType status) {
  if (record == nullptr) {
    engine::Log::Error("EquipItemInfo error : equipData is null!!!");
    return std::nullopt;
  }
  return EquipItemInfo(*record, plusAtk, isUnknown, status);
}

// Only the record's address is kept, so the record must stay in place as long as the piece or a
// copy of it is in use.
EquipItemInfo::EquipItemInfo(const Record& record, int plus, bool unknown, StatusType status)
    : equipId(record.Id), plusAtk(plus), isUnknown(unknown), equipData(&record), Status(status) {}

// equipData stays null, and that alone marks the piece as an orphan.
EquipItemInfo EquipItemInfo::Orphan(std::string_view savedText, int id) {
  EquipItemInfo piece;
  piece.equipId = id;
  piece.orphanText_ = std::string(savedText);
  return piece;
}

// Computed in 32-bit floats before the truncation, as the tables' numbers are.
int EquipItemInfo::Factored(float value) const { return static_cast<int>(value * QualityFactor(Status)); }

// A masterpiece physical weapon with Atk 25 and +2 gives 25 x 1.3 = 32.5, cut to 32, then 34. A
// negative plus can lower the result to 0 but not below.
int EquipItemInfo::Atk() const {
  if (equipData == nullptr) return 0;
  return std::max(0, Factored(equipData->Atk) + (equipData->IsPhysicalWeapon() ? plusAtk : 0));
}

int EquipItemInfo::Mag() const {
  if (equipData == nullptr) return 0;
  return std::max(0, Factored(equipData->Mag) + (equipData->IsMagicalWeapon() ? plusAtk : 0));
}

// The plus goes in full to both defences: +3 raises this one and DefMag by 3 each.
int EquipItemInfo::DefPhy() const {
  if (equipData == nullptr) return 0;
  const bool takesPlus = equipData->IsArmorOrAccessory() || equipData->IsShield();
  return std::max(0, Factored(equipData->DefPhy) + (takesPlus ? plusAtk : 0));
}

int EquipItemInfo::DefMag() const {
  if (equipData == nullptr) return 0;
  const bool takesPlus = equipData->IsArmorOrAccessory() || equipData->IsShield();
  return std::max(0, Factored(equipData->DefMag) + (takesPlus ? plusAtk : 0));
}

// Neither quality nor plus changes this value.
int EquipItemInfo::EvaPhy() const {
  if (equipData == nullptr) return 0;
  return std::max(0, static_cast<int>(equipData->EvaPhy));
}

// SpecialFuncParam is an amount of agility only under the PlusAgi effect; with another effect it
// measures something else.
int EquipItemInfo::Agi() const {
  if (equipData == nullptr || equipData->SpecialEffect() != Record::SpecialFumcType::PlusAgi) return 0;
  return std::max(0, static_cast<int>(equipData->SpecialFuncParam));
}

// to_string writes the minus sign itself, so only a positive number needs its sign added.
std::string EquipItemInfo::PlusNumber() const {
  if (plusAtk == 0) return "";
  return plusAtk > 0 ? "+" + std::to_string(plusAtk) : std::to_string(plusAtk);
}

std::string EquipItemInfo::StatusName() const {
  const auto index = static_cast<std::size_t>(Status);
  return index < StatusNameList.size() ? StringData::Get(StatusNameList[index]) : "";
}

std::string EquipItemInfo::Name() const {
  if (equipData == nullptr) return "";
  // An unidentified piece shows its type alone, which keeps its quality and plus hidden.
  if (isUnknown) return StringData::Format(Str::EWC_WEAPON_TYPE_UNKNOWN_FORMAT, equipData->TypeName());
  const std::string name = equipData->Name() + (equipData->Rare >= 10 ? "★" : "");
  return StringData::Format(Str::EWC_WEAPON_NAME_FORMAT, StatusName(), equipData->Material(), name, PlusNumber());
}

void EquipItemInfo::SetInitUnknownStatus(bool unknown, bool isPositiveOnly) {
  isUnknown = unknown;
  const int r = Lib::GetRandomValue(100);
  using P = Const::EquipStatusPercent;
  const int master = isPositiveOnly ? P::MasterpieceMagicStone : P::Masterpiece;
  const int cursed = isPositiveOnly ? 0 : P::Cursed;
  const int broken = isPositiveOnly ? 0 : P::Broken;
  // One roll is held against stacked ranges. With chances of 5, 10 and 20, a roll below 5 is a
  // masterpiece, below 15 cursed, below 35 broken, and the rest normal.
  if (r < master) {
    Status = StatusType::Masterpiece;
  } else if (r < master + cursed) {
    Status = StatusType::Cursed;
  } else if (r < master + cursed + broken) {
    Status = StatusType::Broken;
  } else {
    Status = StatusType::Normal;
  }
  // Comes after the roll because it overrides both the rolled quality and the flag passed in.
  if (IsRareStar()) {
    Status = StatusType::Normal;
    isUnknown = false;
  }
  engine::Log::Info(TextFormat::Apply("SetInitUnknownStatus: Unknown:{0} Master:{1}% Cursed:{2}% Broken:{3}%",
                                      {unknown ? "True" : "False", std::to_string(master), std::to_string(cursed),
                                       std::to_string(broken)}));
}

// A weapon with Atk 20 can reach +20, or +40 from rarity 10 up. A piece of none of these kinds
// keeps the limit 0.
int EquipItemInfo::MaxPlus() const {
  if (equipData == nullptr) return 0;
  const Record& r = *equipData;
  int limit = 0;
  if (r.IsPhysicalWeapon()) limit = static_cast<int>(r.Atk);
  if (r.IsArmor()) limit = static_cast<int>(std::max(r.DefPhy, r.DefMag));
  if (r.IsShield()) limit = static_cast<int>(std::max(r.DefPhy, r.DefMag));
  if (r.IsMagicalWeapon()) limit = static_cast<int>(r.Mag);
  return r.Rare >= 10 ? limit * 2 : limit;
}

// The upper bound of Range is left out. A step past the limit is cut: +9 with a limit of 10 ends
// at +10 whatever the roll.
void EquipItemInfo::PowerUp() {
  plusAtk = std::min(plusAtk + engine::Random::Get().Range(1, 4), MaxPlus());
}

// Record 12 with +3, unidentified and cursed, is written as "12:3:1:2".
std::string EquipItemInfo::SavedForm() const {
  if (equipData == nullptr) return orphanText_;
  return std::to_string(equipId) + ":" + std::to_string(plusAtk) + ":" + (isUnknown ? "1" : "0") + ":" +
         std::to_string(static_cast<int>(Status));
}
