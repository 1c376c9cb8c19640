#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_EquipData.h"
#include "game/data/TableLookup.h"

// Lookup of the equipment kinds.
class EquipData : public TableLookup<EquipData, Entity_EquipData::Param> {
 public:
  static constexpr const char* data_file = "Data/EquipData";
  // The equipment with this id, or null.
  Param* GetItemData(int itemId);
  bool Exists(int itemId) { return GetItemData(itemId) != nullptr; }
  const std::vector<Param>& listEquip() const { return list; }

 private:
  friend class TableLookup<EquipData, Param>;
  EquipData() = default;
};
