#pragma once
#include <vector>

#include "game/data/TableReader.h"

// Table MaterialCraftData: one crafting recipe.
struct Entity_MaterialCraftData {
  enum class CraftType : int { Material = 0, Equip = 1, Item = 2 };

  // One used ingredient slot.
  struct CraftInfo {
    int materialId = -1;
    int num = 0;
  };

  struct Param {
    int MaterialId1 = -1, MaterialNum1 = 0;
    int MaterialId2 = -1, MaterialNum2 = 0;
    int MaterialId3 = -1, MaterialNum3 = 0;
    int MaterialId4 = -1, MaterialNum4 = 0;
    int MaterialId5 = -1, MaterialNum5 = 0;
    int CraftMaterialId = -1;
    int CraftEquipId = -1;
    int CraftItemId = -1;
    // Filled by Initialize at load time.
    std::vector<CraftInfo> list;
    CraftType craftType = CraftType::Material;

    void Initialize();
    void AddInfo(int id, int num);
    CraftType Type() const { return craftType; }
    const std::vector<CraftInfo>& List() const { return list; }
    const CraftInfo* GetCraftInfo(int index) const;  // null outside the list
    int GetPrice() const;  // sum of ingredient price x count

    static const std::vector<TableColumn<Param>>& Columns();
  };
};
