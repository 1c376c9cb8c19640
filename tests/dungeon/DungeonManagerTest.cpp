/*
 * Checks the stored lists of unlocked and cleared dungeons and the sorted view built from them.
 * The fixture drops the dungeon table and manager singletons around each test, so a manager first
 * asked for inside a test starts from whatever PrefsStore then holds. Tests use this in both
 * directions: they write raw text before the first GetInstance, or reset the instance after a
 * change to see what was saved.
 */
#include "game/dungeon/DungeonManager.h"

#include <gtest/gtest.h>

#include "core/PlayerFixture.h"
#include "game/data/DungeonData.h"
#include "game/dungeon/DungeonAreaManager.h"

namespace {

// The dungeon table of tests/fixtures/dungeon/catalogue: ids 1 (level 1), 2 (3), 3 (3), 4 (7), 5 (2),
// 24, 25, 26 (tournaments) and 27.
class DungeonManagerTest : public PlayerFixture {
 protected:
  // The cache is cleared and both singletons dropped after the roots change; otherwise a table
  // read from other roots could still be in use.
  void SetUp() override {
    PlayerFixture::SetUp();
    engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/dungeon/catalogue", MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
    DungeonData::ResetInstance();
    DungeonManager::ResetInstance();
  }
  void TearDown() override {
    DungeonManager::ResetInstance();
    DungeonData::ResetInstance();
    PlayerFixture::TearDown();
  }
  static std::vector<int> ShownIds() {
    std::vector<int> ids;
    for (const auto* dungeon : DungeonManager::GetInstance().GetDungeonList()) ids.push_back(dungeon->Id);
    return ids;
  }
};

TEST_F(DungeonManagerTest, UnlocksAndClearsAreKeptOnceInTheirOrderAndSavedPerMode) {
  DungeonManager& m = DungeonManager::GetInstance();
  // The second 3 neither adds an entry nor moves the first one, hence 3,1 and not 1,3.
  m.AddDungeon(3);
  m.AddDungeon(1);
  m.AddDungeon(3);
  m.AddClearedDungeon(1);
  m.AddClearedDungeon(1);
  EXPECT_EQ(m.ListUnlocked(), (std::vector<int>{3, 1}));
  EXPECT_EQ(m.ListCleared(), (std::vector<int>{1}));
  EXPECT_TRUE(m.IsCleared(1));
  EXPECT_FALSE(m.IsCleared(3));
  EXPECT_EQ(PrefsStore::GetString("Story.DungeonManager.listUnlocked"), "3,1");

  // Another mode has its own lists; coming back reloads these.
  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  m.Load();
  EXPECT_TRUE(m.ListUnlocked().empty());
  SettingData::SetPlayMode(SettingData::Mode::Story);
  m.Load();
  EXPECT_EQ(m.ListUnlocked(), (std::vector<int>{3, 1}));
}

TEST_F(DungeonManagerTest, ADamagedSavedListKeepsItsGoodIdsOnce) {
  // "x" and the empty piece are dropped and the repeated 2s collapse into the first, which leaves
  // 2,5. This text must be stored before GetInstance runs.
  PrefsStore::SetString("Story.DungeonManager.listUnlocked", "2,x,2,,5,2");
  PrefsStore::SetString("Story.DungeonManager.listCleared", "zz");
  DungeonManager& m = DungeonManager::GetInstance();
  EXPECT_EQ(m.ListUnlocked(), (std::vector<int>{2, 5}));
  EXPECT_TRUE(m.ListCleared().empty());
}

TEST_F(DungeonManagerTest, TheListShowsKnownDungeonsByLevelWithoutTournaments) {
  DungeonManager& m = DungeonManager::GetInstance();
  // Ten ids go in and six are shown: 24, 25 and 26 are tournaments, and 99 is not in the table.
  for (int id : {1, 24, 3, 99, 4, 2, 25, 5, 26, 27}) m.AddDungeon(id);
  // 4 (level 7), then 3 and 2 (level 3, in unlock order), 5 (2), 27 (2, after 5), 1 (1).
  EXPECT_EQ(ShownIds(), (std::vector<int>{4, 3, 2, 5, 27, 1}));
  EXPECT_EQ(m.ListUnlocked().size(), 10u);  // the list is a view; the unlocks stay
}

TEST_F(DungeonManagerTest, ResettingForgetsFloorsAndClearsButKeepsUnlocks) {
  DungeonManager& m = DungeonManager::GetInstance();
  m.AddDungeon(2);
  m.AddClearedDungeon(2);
  PrefsStore::SetString(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, 2), "saved floors");
  m.ResetAllDungeonData();
  EXPECT_EQ(m.ListUnlocked(), (std::vector<int>{2}));
  EXPECT_TRUE(m.ListCleared().empty());
  EXPECT_EQ(PrefsStore::GetString(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, 2)), "");
  // The cleared marks are written too, so a restart does not bring them back.
  DungeonManager::ResetInstance();
  EXPECT_TRUE(DungeonManager::GetInstance().ListCleared().empty());

  // Unlocks have their own reset; the new instance afterwards shows that the emptied list was
  // stored too.
  DungeonManager::GetInstance().ResetAllDungeonUnlockState();
  DungeonManager::ResetInstance();
  EXPECT_TRUE(DungeonManager::GetInstance().ListUnlocked().empty());
}

}  // namespace
