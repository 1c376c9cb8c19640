/*
 * Prepares a crafting recipe for use and prices it. The table has five fixed ingredient slots;
 * Initialize packs the used ones into a list, which GetCraftInfo and GetPrice read, so it must run
 * first.
 */
#include "game/data/Entity_MaterialCraftData.h"

#include "game/data/MaterialData.h"

using P = Entity_MaterialCraftData::Param;

void P::Initialize() {
  // Clearing first keeps a second call from doubling the ingredients.
  list.clear();
  AddInfo(MaterialId1, MaterialNum1);
  AddInfo(MaterialId2, MaterialNum2);
  AddInfo(MaterialId3, MaterialNum3);
  AddInfo(MaterialId4, MaterialNum4);
  AddInfo(MaterialId5, MaterialNum5);
  craftType = CraftType::Material;
  if (CraftEquipId != -1) craftType = CraftType::Equip;
  // The last matching check wins: a recipe with both an equipment and an item id counts as an
  // item.
  if (CraftItemId != -1) craftType = CraftType::Item;
}

// Empty slots are skipped, so a list index can differ from the slot number.
void P::AddInfo(int id, int num) {
  if (id != -1) list.push_back(CraftInfo{id, num});
}

const Entity_MaterialCraftData::CraftInfo* P::GetCraftInfo(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

int P::GetPrice() const {
  int price = 0;
  for (const auto& info : list) {
    // An ingredient without material data adds nothing to the price.
    if (const auto* material = MaterialData::GetInstance().GetMaterialData(info.materialId)) {
      price += material->Price * info.num;
    }
  }
  return price;
}

const std::vector<TableColumn<P>>& P::Columns() {
  static const std::vector<TableColumn<P>> columns = {
      Col("MaterialId1", &P::MaterialId1), Col("MaterialNum1", &P::MaterialNum1),
      Col("MaterialId2", &P::MaterialId2), Col("MaterialNum2", &P::MaterialNum2),
      Col("MaterialId3", &P::MaterialId3), Col("MaterialNum3", &P::MaterialNum3),
      Col("MaterialId4", &P::MaterialId4), Col("MaterialNum4", &P::MaterialNum4),
      Col("MaterialId5", &P::MaterialId5), Col("MaterialNum5", &P::MaterialNum5),
      Col("CraftMaterialId", &P::CraftMaterialId), Col("CraftEquipId", &P::CraftEquipId),
      Col("CraftItemId", &P::CraftItemId),
  };
  return columns;
}
