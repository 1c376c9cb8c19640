/*
 * Looks up the ids of two fixed lists in the equipment table and reports the ones that cannot be
 * used, without changing either. One pass also tests that a starting piece suits the slot given by
 * its position in the list, while the other only tests that the shop's ids exist. Both add their
 * findings to the caller's report and carry on, so one run shows all the bad entries.
 */
#include "game/equipment/EquipCheck.h"

#include <string>
#include <vector>

#include "game/core/ContentReport.h"
#include "game/core/Lib.h"
#include "game/core/ShopItemGrid.h"
#include "game/data/EquipData.h"
#include "game/equipment/EquipManager.h"
#include "game/equipment/ShopWindowController.h"

namespace {

// The slot each kind of piece is worn in, as equipping chooses it; accessories fit any accessory slot.
bool Fits(const EquipManager::Record& record, int slot) {
  using T = EquipManager::EquipType;
  // A slot number outside the enumeration matches no case and ends at the false below.
  switch (static_cast<T>(slot)) {
    case T::Weapon: return record.IsWeaponSlotItem();
    case T::Shield: return record.IsShieldSlotItem();
    case T::Accessory1:
    case T::Accessory2:
    case T::Accessory3: return record.IsAccessory();
    case T::Helm: return record.EquipType == static_cast<int>(EquipManager::Record::Type::Helm);
    case T::Armor: return record.EquipType == static_cast<int>(EquipManager::Record::Type::Armor);
    case T::Mantle: return record.EquipType == static_cast<int>(EquipManager::Record::Type::Mantle);
    case T::Gloves: return record.EquipType == static_cast<int>(EquipManager::Record::Type::Gloves);
    case T::Shoes: return record.EquipType == static_cast<int>(EquipManager::Record::Type::Shoes);
    case T::Max: break;
  }
  return false;
}

}  // namespace

void EquipCheck::Check(ContentReport& report) {
  EquipData& table = EquipData::GetInstance();
  const std::string file = table.FileName();
  std::vector<int> ids;
  Lib::SetIntListByString(ids, EquipManager::DefaultEquipItems);
  // The position in the list is the slot number, and the loop stops at whichever ends first, the
  // ids or the slots.
  for (std::size_t slot = 0; slot < ids.size() && slot < EquipManager::SlotCount; ++slot) {
    const int id = ids[slot];
    // 0 marks a slot that starts empty.
    if (id == 0) continue;
    const auto* record = table.GetItemData(id);
    if (record == nullptr) {
      report.Add(file, 0, "the new game's outfit names equipment " + std::to_string(id) + ", which is not a row");
    } else if (!Fits(*record, static_cast<int>(slot))) {
      // The row index is the record's distance from the start of the table's array, so GetItemData
      // has to return a pointer into that same array.
      report.Add(file, table.RowLine(static_cast<std::size_t>(record - table.listEquip().data())),
                 "equipment " + std::to_string(id) + " of the new game's outfit does not fit its slot " +
                     std::to_string(slot));
    }
  }
}

void EquipCheck::CheckDefaultStock(ContentReport& report) {
  EquipData& table = EquipData::GetInstance();
  const std::string file = table.FileName();
  const ShopItemGrid stock = ShopItemGrid::Parse(ShopWindowController::EQUIP_ITEM);
  for (int page = 0; page < stock.GroupMax(); ++page) {
    for (int i = 0; i < stock.Width(); ++i) {
      const int id = stock.GetItemId(page, i);
      // A cell without an item holds None, which must not be looked up as an id.
      if (id != ShopItemGrid::None && table.GetItemData(id) == nullptr) {
        report.Add(file, 0, "the shop's default stock names equipment " + std::to_string(id) + ", which is not a row");
      }
    }
  }
}
