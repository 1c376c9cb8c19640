#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/Entity_ScenarioData.h"
#include "game/data/TableLookup.h"

// The scenario scripts: the rows of the table in sheet order (addressed by their 0-based index; rows of
// blank cells only are not rows) and the map from each label to its row. The town and the dungeon scenes
// share it.
class ScenarioData : public TableLookup<ScenarioData, Entity_ScenarioData::Param> {
 public:
  static constexpr const char* data_file = "Data/ScenarioData";

  // A label defined a second time: the first definition is kept.
  struct DuplicateLabel {
    std::string label;
    int row = 0;        // the later row that repeats it
    int firstRow = 0;   // the row the label keeps
  };

  // A script read from CSV text, apart from the shared instance (tests, fuzzing, checking other files).
  static std::unique_ptr<ScenarioData> FromText(std::string_view csv, std::string fileName = "ScenarioData.csv");
  // A script of rows built in code (tests); line numbers are the row indexes plus 2.
  static std::unique_ptr<ScenarioData> FromRows(std::vector<Param> rows);

  int Max() const { return static_cast<int>(list.size()); }
  // The row at index, or null outside the script.
  const Param* Row(int index) const;
  // The row of a label, or none.
  std::optional<int> FindLabel(std::string_view label) const;
  const std::vector<DuplicateLabel>& DuplicateLabels() const { return duplicates; }
  const std::vector<Param>& List() const { return list; }

 private:
  friend class TableLookup<ScenarioData, Param>;
  ScenarioData() = default;
  void AfterLoad();

  std::unordered_map<std::string, int> dictName;
  std::vector<DuplicateLabel> duplicates;
};
