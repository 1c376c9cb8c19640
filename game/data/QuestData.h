#pragma once
#include <string>
#include <vector>

#include <string_view>

#include "game/data/Entity_QuestData.h"
#include "game/data/TableLookup.h"

// Lookup of the quests and their progress string.
class QuestData : public TableLookup<QuestData, Entity_QuestData::Param> {
 public:
  static constexpr const char* data_file = "Data/QuestData";
  // The quest with this id, or null.
  Param* GetItemData(int itemId);
  bool Exists(int itemId) { return GetItemData(itemId) != nullptr; }
  // The character quest of a character, or null.
  Param* GetCharacterQuest(int charaId);
  const std::vector<Param>& ListQuest() const { return list; }

  // "<Id>:<count>" per quest in table order, joined with ",".
  std::string GetStringKeyAmountList() const;
  // Reads that text back; bad pieces and unknown quests are skipped (logged); unmentioned quests keep
  // their count.
  void InitGetKeyAmount(std::string_view saveData);
  void InitAllKeyAmount();

 private:
  friend class TableLookup<QuestData, Param>;
  QuestData() = default;
  void AfterLoad();
};
