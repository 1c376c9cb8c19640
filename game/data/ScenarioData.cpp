/*
 * Builds scenario scripts from CSV text or from rows made in code, and answers lookups by row
 * index or by label. Both builders fill the row list first and then call AfterLoad, which derives
 * the label map from it. Until that has run, a label lookup finds nothing.
 */
#include "game/data/ScenarioData.h"

#include "engine/Log.h"

std::unique_ptr<ScenarioData> ScenarioData::FromText(std::string_view csv, std::string fileName) {
  std::unique_ptr<ScenarioData> script(new ScenarioData());
  // Copied, not moved, because the reader call below still needs the parameter.
  script->fileName = fileName;
  if (!TableReader::ReadText(csv, std::move(fileName), Param::Columns(), script->list, script->rowLines,
                             script->problems)) {
    engine::Log::Error("Excel Data Read Error!");
  }
  script->AfterLoad();
  return script;
}

std::unique_ptr<ScenarioData> ScenarioData::FromRows(std::vector<Param> rows) {
  std::unique_ptr<ScenarioData> script(new ScenarioData());
  script->fileName = "ScenarioData.csv";
  script->list = std::move(rows);
  for (std::size_t i = 0; i < script->list.size(); ++i) script->rowLines.push_back(static_cast<int>(i) + 2);
  script->AfterLoad();
  return script;
}

const ScenarioData::Param* ScenarioData::Row(int index) const {
  if (index < 0 || index >= Max()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

std::optional<int> ScenarioData::FindLabel(std::string_view label) const {
  const auto it = dictName.find(std::string(label));
  if (it == dictName.end()) return std::nullopt;
  return it->second;
}

void ScenarioData::AfterLoad() {
  // Starting empty keeps a second call from reporting each label as a repeat of itself.
  dictName.clear();
  duplicates.clear();
  for (int i = 0; i < Max(); ++i) {
    const std::string& name = list[static_cast<std::size_t>(i)].Name;
    // Unlabelled rows are reachable by index only and must not count as repeats of one another.
    if (name.empty()) continue;
    // A repeated label keeps its first row, so every later label still resolves.
    const auto [it, inserted] = dictName.emplace(name, i);
    if (!inserted) {
      duplicates.push_back({name, i, it->second});
      engine::Log::Error("ScenarioData: label " + name + " is defined again on row " + std::to_string(i) +
                         "; row " + std::to_string(it->second) + " keeps it");
    }
  }
}
