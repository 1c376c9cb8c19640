// The designer tables through the table reader and the content checker. The input's first line names a
// table by its file ("CardData", "StringData"); the rest is that table's CSV text, served from memory in
// place of its file while every other table is the small consistent set of the lookup tests (the shipped
// set makes every check a hundred times slower and searches nothing more). Reading must keep the good rows
// and report the bad ones, and the checker must report, never fault, whatever the rows hold.
#include <functional>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/ContentReport.h"
#include "game/core/StringCheck.h"
#include "game/core/StringData.h"
#include "game/data/CardData.h"
#include "game/data/CardLevelData.h"
#include "game/data/CharacterData.h"
#include "game/data/CharacterSkill.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/DungeonData.h"
#include "game/data/DungeonEvent.h"
#include "game/data/EquipData.h"
#include "game/data/ItemData.h"
#include "game/data/LevelData.h"
#include "game/data/MaterialCraftData.h"
#include "game/data/MaterialData.h"
#include "game/data/MonsterDataTable.h"
#include "game/data/QuestData.h"
#include "game/data/ScenarioData.h"
#include "game/data/SkillData.h"
#include "game/data/TableCheck.h"
#include "game/data/TournamentData.h"
#include "game/town/ScenarioCheck.h"

namespace {

struct Table {
  std::string path;            // resource path, "Data/CardData"
  std::function<void()> reset;  // drops the loaded table so that the next use reads it again
  std::function<void(ContentReport&)> check;
  std::string shipped;          // the shipped text, put back when another table is fuzzed
};

template <class Lookup>
Table LookupTable() {
  return {Lookup::data_file, [] { Lookup::ResetInstance(); }, [](ContentReport& r) { TableCheck::Check(r); }, {}};
}

std::vector<Table>& Tables() {
  // A new designer table adds its line here.
  static std::vector<Table> tables = {
      LookupTable<CardData>(),          LookupTable<CardLevelData>(),     LookupTable<CharacterData>(),
      LookupTable<CharacterSkill>(),    LookupTable<DungeonAreaTable>(),  LookupTable<DungeonData>(),
      LookupTable<DungeonEvent>(),      LookupTable<EquipData>(),         LookupTable<ItemData>(),
      LookupTable<LevelData>(),         LookupTable<MaterialCraftData>(), LookupTable<MaterialData>(),
      LookupTable<MonsterDataTable>(),  LookupTable<QuestData>(),         LookupTable<SkillData>(),
      LookupTable<TournamentData>(),
      {ScenarioData::data_file, [] { ScenarioData::ResetInstance(); },
       [](ContentReport& r) {
         TableCheck::Check(r);
         ScenarioCheck::Check(r);
       },
       {}},
      {StringData::TablePath, [] { StringData::ResetInstance(); }, [](ContentReport& r) { StringCheck::Check(r); }, {}},
  };
  return tables;
}

Table* lastFuzzed = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::InstallGame();
  engine::Resources::SetRoots({MORVANTIS_SOURCE_DIR "/tests/fixtures/data/lookups"});
  TableCheck::ResetAll();
  StringData::ResetInstance();
  for (Table& table : Tables()) table.shipped = engine::Resources::LoadText(table.path, ".csv").value_or("");
  ContentReport report;
  TableCheck::Check(report);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view csv;
  const std::string name = "Data/" + std::string(fuzz::FirstLine(fuzz::AsText(data, size), csv));
  Table* table = nullptr;
  for (Table& t : Tables()) {
    if (t.path == name) table = &t;
  }
  if (table == nullptr) return -1;  // not a table: nothing to learn from it
  if (lastFuzzed != nullptr && lastFuzzed != table) {
    engine::Resources::SetText(lastFuzzed->path, ".csv", lastFuzzed->shipped);
    lastFuzzed->reset();
  }
  lastFuzzed = table;
  engine::Resources::SetText(table->path, ".csv", std::string(csv));
  table->reset();
  ContentReport report;
  table->check(report);
  return 0;
}
