#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/data/Entity_MaterialData.h"

// The crafting materials the player holds: one record per kind, 0 to 20 pieces, in the order first
// obtained (a record stays when its count falls to 0), saved under the play mode's
// "MaterialLoad.DataList" as "id:count,id:count"; and the pending material find of a monster drop.
//
// What the shining floors, drops, quests and crafting call: AddItem(id, n) (a negative n spends),
// GetCount, and the pending find (ShowItemForBattleEnd for a drop, then GetItem). Every change is written
// to the store at once without flushing the file.
class MaterialManager {
 public:
  using Record = Entity_MaterialData::Param;

  static constexpr const char* KEY_ITEM_DATALIST = "MaterialLoad.DataList";
  static constexpr char DATA_SEPARATOR = ',';
  static constexpr const char* DefaultImagePath = "Images/Item/";

  // One kind held.
  class Material {
   public:
    Material(int materialId, int pieces) : id(materialId), count(pieces) {}
    // "id:count"; the count is clamped to 0..20. Anything else gives id -1 (the loader drops it).
    explicit Material(std::string_view text);

    int Id() const { return id; }
    int Count() const { return count; }
    std::string StringData() const;  // "id:count"
    void Set(int value);
    void Add(int add);
    // False, changing nothing, when fewer than sub pieces are held.
    bool Sub(int sub);

   private:
    int id = -1;
    int count = 0;
  };

  static MaterialManager& GetInstance();  // created and loaded on first use
  static bool HasInstance();
  static void ResetInstance();  // tests; a new process

  const std::vector<Material>& ListItem() const { return listItem; }
  const std::string& ImagePath() const { return imagePath; }

  // Reads the current play mode's materials. Malformed pieces are dropped; a kind saved twice is merged
  // into its first record (counts added, clamped to 20), each logged.
  void Load();
  void Save(bool isFlush);
  static std::string GetKey(std::string_view key);

  const Material* Get(int itemId) const;
  int GetCount(int itemId) const;
  // Adds count pieces (a negative count spends, never below 0). For a kind already held: whether it held
  // fewer than 20 before (false: it was full and nothing fitted). A kind not yet held gets a record of
  // count clamped to 20; a count of 0 or less creates nothing and answers false.
  bool AddItem(int itemId, int count);

  // ---- finds ------------------------------------------------------------------------------------------
  // Every material once for each level of the floor's ItemeLvList ("1" when empty), in table order.
  std::vector<const Record*> CreateTreasureItemList(int stageId, int floor) const;
  // Chooses a material for the floor and makes it the pending find; null when the table has none.
  const Record* ShowItem(int stageId, int floor);
  // A monster's drop becomes the pending find; null (and no pending find) for an id with no record.
  const Record* ShowItemForBattleEnd(int itemId);
  const Record* PendingMaterial() const { return hasMaterialData ? &MaterialData : nullptr; }
  // Adds one piece of the pending find; false when there is none or its kind is full.
  bool GetItem();

  // The list becomes one piece of material 1.
  void SetTutorialItem();

  std::vector<Material> listItem;
  std::string imagePath = DefaultImagePath;
  Record MaterialData;  // the pending find, when hasMaterialData
  bool hasMaterialData = false;

 private:
  MaterialManager() = default;
  Material* Find(int itemId);
};
