#pragma once
#include <string>
#include <vector>

#include "game/data/Entity_MaterialData.h"
#include "game/data/TableLookup.h"

// Lookup of the crafting materials.
class MaterialData : public TableLookup<MaterialData, Entity_MaterialData::Param> {
 public:
  static constexpr const char* data_file = "Data/MaterialData";
  // The material with this id. A negative id gives null; an unknown id logs and gives the first row.
  Param* GetMaterialData(int itemId);
  bool Exists(int itemId);
  const std::vector<Param>& ListItem() const { return list; }

 private:
  friend class TableLookup<MaterialData, Param>;
  MaterialData() = default;
};
