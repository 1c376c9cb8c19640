#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "game/PlayModeState.h"
#include "game/battle/PlayerStatus.h"
#include "game/core/PlayerData.h"
#include "game/core/PrefsStore.h"
#include "game/core/SettingData.h"
#include "game/core/StringData.h"
#include "game/data/CardLevelData.h"
#include "game/data/CharacterData.h"
#include "game/data/CharacterSkill.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/EquipData.h"
#include "game/data/LevelData.h"
#include "game/equipment/EquipManager.h"
#include "game/equipment/EquipmentSetup.h"

// A fresh data folder, story mode, a scripted random source and the small tables of
// tests/fixtures/equipment: pieces with round numbers (101 sword 3.0, 102 heavy sword 9.0, 103 two-handed
// axe 8.0, 104 club 12.0, 105 dagger (off hand) 1.0, 106 wand, 107 fire rod, 110 shield 3.0, 111 tower
// shield 8.0, 120-124 helm, armour, gloves, shoes, mantle, 130-134 accessories, 140/141 star pieces, 150 a
// two-handed sword of attack 90), character 50 (VIT 10, STR 10, INT 6, AGI 8, DEX 8, MEN 6, no skill,
// costs 3/3/2/2/2 and 0 for CHM), the card bands 10/20/30, dungeon 1 floors 1-4.
// The cursed-piece notices are recorded in `dialogs`.
class EquipFixture : public ::testing::Test {
 protected:
  using EquipType = EquipManager::EquipType;
  using Status = EquipItemInfo::StatusType;

  void SetUp() override {
    data.UseAsDataDir();
    engine::Log::SetQuiet(true);
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/equipment", MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
    auto source = std::make_unique<engine::ScriptedRandom>();
    random = source.get();
    engine::Random::Install(std::move(source));
    ResetAll();
  }
  void TearDown() override {
    ResetAll();
    EquipManager::Presentation() = {};
    engine::Random::Install(std::make_unique<engine::SeededRandom>(1));
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
    engine::Log::SetQuiet(false);
  }

  void ResetAll() {
    EquipManager::ResetInstance();
    PlayerData::ResetInstance();
    PlayerStatus::ResetInstance();
    for (auto reset : {&CharacterData::ResetInstance, &LevelData::ResetInstance, &EquipData::ResetInstance,
                       &CharacterSkill::ResetInstance, &CardLevelData::ResetInstance,
                       &DungeonAreaTable::ResetInstance, &StringData::ResetInstance}) {
      reset();
    }
    PlayerData::Subsystems() = {};
    PlayerStatus::Subsystems() = {};
    EquipmentSetup::LinkPlayer();
    EquipManager::Presentation().showCursedDialog = [this](Str message) { dialogs.push_back(message); };
    SettingData::SetReloader({});
    SettingData::SetPlayMode(SettingData::Mode::Story);
    PrefsStore::Reopen();
    dialogs.clear();
  }

  // A new process over the same data folder.
  static void Restart() {
    EquipManager::ResetInstance();
    PlayerData::ResetInstance();
    PrefsStore::Reopen();
  }


 public:
  static EquipItemInfo Piece(int id, int plus = 0, Status status = Status::Normal, bool unknown = false) {
    const auto* record = EquipData::GetInstance().GetItemData(id);
    EXPECT_NE(record, nullptr) << "no fixture piece " << id;
    return EquipItemInfo(*record, plus, unknown, status);
  }

  // The ten slots as saved text, from the pieces given per slot ("id" or "id:plus:unknown:status").
  static std::string Slots(std::initializer_list<std::pair<EquipType, const char*>> pieces) {
    std::vector<std::string> places(EquipManager::SlotCount, EquipItemInfo::EmptySavedForm);
    for (const auto& [slot, text] : pieces) places[static_cast<std::size_t>(slot)] = Full(text);
    std::string out;
    for (const auto& place : places) out += (out.empty() ? "" : ",") + place;
    return out;
  }
  // A list text with every piece in its full saved form.
  static std::string List(std::initializer_list<const char*> pieces) {
    std::string out;
    for (const char* piece : pieces) out += (out.empty() ? "" : ",") + Full(piece);
    return out;
  }
  static std::string Full(const std::string& piece) {
    std::string text = piece;
    for (auto fields = std::count(text.begin(), text.end(), ':'); fields < 3; ++fields) text += ":0";
    return text;
  }

  // Stores the three lists under this mode's keys and loads the manager from them.
  EquipManager& LoadLists(const std::string& slots, const std::string& bag, const std::string& storage = "") {
    PrefsStore::SetString(SettingData::GetKey(EquipManager::KeyEquipList), slots);
    PrefsStore::SetString(SettingData::GetKey(EquipManager::KeyDataList), bag);
    PrefsStore::SetString(SettingData::GetKey(EquipManager::KeyStorageList), storage);
    EquipManager& manager = EquipManager::GetInstance();
    manager.Load();
    return manager;
  }
  static std::string SlotText(const EquipManager& m) {
    const auto& slots = m.ListEquip();
    return EquipManager::GetStringEquipItemInfoList(std::vector<EquipManager::Slot>(slots.begin(), slots.end()));
  }
  static std::string BagText(const EquipManager& m) { return EquipManager::GetStringEquipItemInfoList(m.ListItem()); }

  // STR and VIT of the player, base values (the fixture pieces used with them add none).
  static PlayerData& Player(int str = 10, int vit = 10) {
    PlayerData& player = PlayerData::GetInstance();
    player.playerStr = str;
    player.playerVit = vit;
    return player;
  }

 protected:
  TempDir data;
  engine::ScriptedRandom* random = nullptr;
  std::vector<Str> dialogs;
};
