#pragma once
#include <memory>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "core/PlayerFixture.h"
#include "engine/Random.h"
#include "game/core/StringData.h"
#include "game/data/DungeonData.h"
#include "game/data/ScenarioData.h"
#include "game/dungeon/DungeonManager.h"
#include "game/town/ScenarioManager.h"
#include "game/town/ScenarioSetup.h"

// A player on a fresh data folder, the town's command words, and an interpreter over a script built in
// the test, driving a RecordingHost.
class TownFixture : public PlayerFixture {
 protected:
  using Row = Entity_ScenarioData::Param;

  void SetUp() override {
    PlayerFixture::SetUp();
    ScenarioSetup::Install();
    DungeonManager::ResetInstance();
    DungeonData::ResetInstance();
  }
  void TearDown() override {
    manager.reset();
    script.reset();
    DungeonManager::ResetInstance();
    DungeonData::ResetInstance();
    engine::Random::Install(nullptr);
    PlayerFixture::TearDown();
  }

  // A row: label, command, data, data2, comment.
  static Row R(std::string name, std::string command, std::string data = "", std::string data2 = "",
               std::string comment = "") {
    return Row{std::move(name), std::move(command), std::move(data), std::move(data2), std::move(comment)};
  }

  ScenarioManager& Load(std::vector<Row> rows) {
    manager.reset();
    script = ScenarioData::FromRows(std::move(rows));
    manager = std::make_unique<ScenarioManager>(host, PlayerData::GetInstance(), script.get());
    return *manager;
  }
  // Starts the script at a label, as the town does on a restore.
  std::vector<std::string> RunAt(const std::string& label) {
    PlayerData::GetInstance().currentTownPlace = label;
    manager->RestoreScenario();
    return host.Take();
  }

  static std::string T(const char* name) { return StringData::Get(std::string_view(name)); }
  static std::string Text(const char* name) { return "text " + T(name); }

  RecordingHost host;
  std::unique_ptr<ScenarioData> script;
  std::unique_ptr<ScenarioManager> manager;
};
