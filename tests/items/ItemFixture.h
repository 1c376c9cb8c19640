#pragma once
#include <string>
#include <vector>

#include "core/PlayerFixture.h"
#include "game/data/DungeonAreaTable.h"
#include "game/data/ItemData.h"
#include "game/data/MaterialData.h"
#include "game/items/ItemManager.h"
#include "game/items/MaterialManager.h"

// The player fixture with the small tables of tests/fixtures/items: one item of every effect type (ids 1
// to 20 are the types 1 to 20), the odd ones 21 (a heal for the battle only), 22 (type 25), 23 (an
// escape aimed at the player) and 28 (the life orb); materials 1, 3, 4 and 7; floors whose item levels
// are "3,5" (dungeon 1 floor 0), empty (dungeon 1 floor 1) and "0" (dungeon 2 floor 0).
// Rarities: 1 for most, 3 for items 2 and 3, 4 for item 4, 6 for item 5, 99 for 19, 21, 22, 23, 28.
class ItemFixture : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/items",
                                 std::string(MORVANTIS_TEST_FIXTURES) + "/core/player", MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
    ResetItems();
  }
  void TearDown() override {
    ResetItems();
    PlayerFixture::TearDown();
  }
  static void ResetItems() {
    ItemManager::ResetInstance();
    MaterialManager::ResetInstance();
    ItemData::ResetInstance();
    MaterialData::ResetInstance();
    DungeonAreaTable::ResetInstance();
  }
  // A new process over the same data folder.
  static void RestartWithItems() {
    Restart();
    ItemManager::ResetInstance();
    MaterialManager::ResetInstance();
  }

  static ItemManager& Bag() { return ItemManager::GetInstance(); }
  static MaterialManager& Materials() { return MaterialManager::GetInstance(); }
  static const Entity_ItemData::Param& Item(int id) { return *ItemData::GetInstance().GetItemData(id); }
  static std::string Stored(const std::string& key) { return PrefsStore::GetString("Story." + key, "<absent>"); }
  static void Fill(const std::vector<int>& ids) {
    for (int id : ids) ASSERT_TRUE(Bag().AddItem(id)) << id;
  }
};
