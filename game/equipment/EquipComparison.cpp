/*
 * Works out the numbers by adding and subtracting single pieces on top of the manager's totals,
 * without moving anything. A worn piece is subtracted to get the state without it; for another
 * piece, whatever would have to leave is subtracted and the piece is added. Evasion does not add
 * up piece by piece, so it is computed again for each state from its agility change and total
 * weight. Hand pieces then pass a load check against STR, while the others only need a real slot.
 */
#include "game/equipment/EquipComparison.h"

#include <vector>

#include "game/battle/PlayerStatus.h"
#include "game/core/PlayerData.h"

namespace {

using EquipType = EquipComparison::EquipType;
using Totals = EquipComparison::Totals;

// Leaves evasion alone; Compare sets it after the sums.
void Add(Totals& totals, const EquipItemInfo& piece, int sign) {
  totals.atk += sign * piece.Atk();
  totals.mag += sign * piece.Mag();
  totals.def += sign * piece.DefPhy();
  totals.mdef += sign * piece.DefMag();
}

// Evasion is still 0 in the result and has to be filled in by the caller.
Totals Current(const EquipManager& equip) {
  Totals totals;
  totals.atk = equip.GetTotalPhysicalAtk(false);
  totals.mag = equip.GetTotalMagicalAtk(false);
  totals.def = equip.GetTotalPhysicalDef(false);
  totals.mdef = equip.GetTotalMagicalDef(false);
  return totals;
}

// The slot a piece from outside the slots goes to, and whether it is a real place (an accessory with
// the three accessory slots full is compared with the third and cannot be equipped).
std::pair<EquipType, bool> TargetSlot(const EquipManager& equip, const EquipItemInfo& piece) {
  const auto& record = *piece.equipData;
  if (record.IsWeaponSlotItem()) return {EquipType::Weapon, true};
  if (record.IsShieldSlotItem()) return {EquipType::Shield, true};
  const EquipType slot = equip.GetEquipTypeByEquipItem(piece.equipId);
  if (slot != EquipType::Max) return {slot, true};
  return {record.IsAccessory() ? EquipType::Accessory3 : EquipType::Max, false};
}

}  // namespace

float EquipComparison::Evasion(int equipAgi, float totalWeight) {
  return PlayerStatus::GetInstance().GetEvasionPt(equipAgi, totalWeight);
}

EquipComparison::Result EquipComparison::Compare(const EquipManager& equip, const EquipItemInfo& piece, Place place,
                                                 EquipType equippedSlot) {
  Result result;
  // An orphan gets the default result: no slot and not equippable.
  if (piece.equipData == nullptr) return result;
  const float weight = equip.GetTotalEquipWeight();

  if (place == Place::Equipped) {
    result.slot = equippedSlot;
    result.after = Current(equip);
    result.after.evasion = Evasion(0, weight);
    result.now = result.after;
    Add(result.now, piece, -1);
    // The change is counted from what is worn now. A piece with 5 agility and weight 12 in a total
    // of 40 asks for Evasion(-5, 28).
    result.now.evasion = Evasion(-piece.Agi(), weight - piece.Weight());
    return result;
  }

  result.now = Current(equip);
  result.now.evasion = Evasion(0, weight);
  const auto [slot, isRealSlot] = TargetSlot(equip, piece);
  result.slot = slot;
  std::vector<const EquipItemInfo*> leaving;
  if (const EquipItemInfo* old = equip.GetEquipSlotItem(slot)) leaving.push_back(old);
  const auto& record = *piece.equipData;
  const EquipItemInfo* weapon = equip.GetEquipSlotItem(EquipType::Weapon);
  const EquipItemInfo* offHand = equip.GetEquipSlotItem(EquipType::Shield);
  // The slot getter hides orphans, so a piece it returns has a record.
  const bool holdsTwoHanded = weapon != nullptr && weapon->equipData->isTwoHandWeapon();
  if (record.isTwoHandWeapon() && offHand != nullptr) leaving.push_back(offHand);
  if (record.IsShieldSlotItem() && holdsTwoHanded) leaving.push_back(weapon);

  result.after = result.now;
  float weightAfter = weight + piece.Weight();
  // Gains and losses are netted: 6 from the new piece and 4 from a leaving one give a change of 2.
  int agiAfter = piece.Agi();
  for (const EquipItemInfo* gone : leaving) {
    Add(result.after, *gone, -1);
    weightAfter -= gone->Weight();
    agiAfter -= gone->Agi();
  }
  Add(result.after, piece, +1);
  result.after.evasion = Evasion(agiAfter, weightAfter);

  if (!record.IsWeaponSlotItem() && !record.IsShieldSlotItem()) {
    result.isCanEquip = isRealSlot;
    return result;
  }
  result.hasWeightLine = true;
  // A main weapon of 30 beside an off-hand piece of 15 loads 45, so STR 40 gives an excess of 5.
  float load = piece.Weight();
  if (record.isMainWeapon()) load += equip.GetShieldSlotWeight();
  if (record.IsShieldSlotItem() && !holdsTwoHanded) load += equip.GetWeaponSlotWeight();
  const float str = static_cast<float>(PlayerData::GetInstance().PlayerStr());
  result.excess = load > str ? load - str : 0.0f;
  // The new weapon's own bag entry can take only one of the two leaving pieces.
  result.needsBagPlace = record.isTwoHandWeapon() && weapon != nullptr && offHand != nullptr &&
                         equip.GetCountEmptySlot() <= 0;
  result.isCanEquip = result.excess <= 0 && !result.needsBagPlace;
  return result;
}
