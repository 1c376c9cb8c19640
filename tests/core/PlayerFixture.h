#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/data/CharacterData.h"
#include "game/data/LevelData.h"

// A fresh data folder and the small character and level tables of tests/fixtures/core/player:
// character 50 (Vit 5, Str 4, Int 3, Agi 2, Dex 1, Men 6, balanced growth), 41 (Vit 8, precocious),
// 16 (a helper found as "PC016"); levels 1-5, 7, 97-99 (no row for 6).
class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    data.UseAsDataDir();
    engine::Log::SetQuiet(true);
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/core/player", MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
    ResetAll();
  }
  void TearDown() override {
    ResetAll();
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
    engine::Log::SetQuiet(false);
  }

  static void ResetAll() {
    PlayerData::ResetInstance();
    CharacterData::ResetInstance();
    LevelData::ResetInstance();
    PlayerData::Subsystems() = {};
    SettingData::SetReloader({});
    SettingData::SetPlayMode(SettingData::Mode::Story);
    PrefsStore::Reopen();
  }

  // A new process over the same data folder.
  static void Restart() {
    PlayerData::ResetInstance();
    PrefsStore::Reopen();
  }

  std::string SaveFile() const {
    std::ifstream in(data.path() / "PlayerPrefs.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool FileHas(const std::string& entry) const { return SaveFile().find(entry) != std::string::npos; }

  TempDir data;
};
