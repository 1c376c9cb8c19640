#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_MaterialCraftData.h"
#include "game/data/TableLookup.h"

// Lookup of the crafting recipes.
class MaterialCraftData : public TableLookup<MaterialCraftData, Entity_MaterialCraftData::Param> {
 public:
  static constexpr const char* data_file = "Data/MaterialCraftData";
  using CraftType = Entity_MaterialCraftData::CraftType;
  // The first recipe producing itemId of that kind. -1 gives null; an unknown id logs and gives null.
  Param* GetCraftData(CraftType type, int itemId);
  const std::vector<Param>& ListItem() const { return list; }

 private:
  friend class TableLookup<MaterialCraftData, Param>;
  MaterialCraftData() = default;
  void AfterLoad();
};
