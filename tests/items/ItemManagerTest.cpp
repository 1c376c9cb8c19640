/*
 * Exercises the item bag: its limit of twenty, its saved form, loot lists, finds, removal, and
 * backup. Most tests fill the bag through AddItem, act on it, and compare both the list in memory
 * and the text in the store, because the two must change together. A find is held apart from the
 * bag until GetItem moves it, so showing one and taking one are checked as separate steps. The
 * expected ids depend on the rarities and floor levels in the fixture tables.
 */
#include "game/items/ItemManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "ItemFixture.h"
#include "LogCapture.h"
#include "engine/Random.h"

namespace {

class ItemManagerTest : public ItemFixture {
 protected:
  // One test installs a scripted random source, so a seeded one is put back before the next test
  // runs.
  void TearDown() override {
    engine::Random::Install(std::make_unique<engine::SeededRandom>());
    ItemFixture::TearDown();
  }
  // Keeps the order and the duplicates, which the loot tests count. Entries must not be null.
  static std::vector<int> Ids(const std::vector<const Entity_ItemData::Param*>& list) {
    std::vector<int> ids;
    for (const auto* item : list) ids.push_back(item->ItemID);
    return ids;
  }
};

TEST_F(ItemManagerTest, TheBagHoldsTwentyAndRefusesTheTwentyFirst) {
  // Nineteen items leave one place: one more fits and two do not. The last id is 1 + 18 % 3 = 1,
  // so the saved text ends in "1,9" after the next add.
  for (int i = 0; i < 19; ++i) ASSERT_TRUE(Bag().AddItem(1 + i % 3));
  EXPECT_TRUE(Bag().IsCanAddItem(1));
  EXPECT_FALSE(Bag().IsCanAddItem(2));
  EXPECT_TRUE(Bag().AddItem(9));
  EXPECT_FALSE(Bag().IsCanAddItem(1));
  // Asking for no places succeeds even when the bag is full.
  EXPECT_TRUE(Bag().IsCanAddItem(0));

  // Taken before the refused add, to show that a refusal leaves the saved list alone as well.
  const std::string before = Stored("ItemLoad.DataList");
  EXPECT_FALSE(Bag().AddItem(1));
  EXPECT_EQ(Bag().ListItem().size(), 20u);
  EXPECT_EQ(Stored("ItemLoad.DataList"), before);
  EXPECT_EQ(before, "1,2,3,1,2,3,1,2,3,1,2,3,1,2,3,1,2,3,1,9");
}

TEST_F(ItemManagerTest, IdsWithoutARecordAreNeverAdded) {
  LogCapture log;
  // 24 lies between ids that exist, so a check against the highest id would not be enough; the
  // record itself has to be found.
  for (int id : {0, -1, 24, 999}) EXPECT_FALSE(Bag().AddItem(id)) << id;
  EXPECT_TRUE(Bag().ListItem().empty());
  EXPECT_EQ(Stored("ItemLoad.DataList"), "");
  EXPECT_TRUE(log.HasError("no item 999 in the item table"));
}

TEST_F(ItemManagerTest, TheBagIsSavedAsAnIdListPerModeAndReloaded) {
  Fill({16, 1, 1, 28});
  EXPECT_EQ(Stored("ItemLoad.DataList"), "16,1,1,28");
  EXPECT_FALSE(FileHas("ItemLoad.DataList"));  // written to the store only; the next flush writes the file
  Bag().Save(true);
  EXPECT_TRUE(FileHas("Story.ItemLoad.DataList : 16,1,1,28 : System.String"));

  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  // The mode decides which saved list is used, but the bag in memory changes only with Load, so
  // each switch is followed by one.
  Bag().Load();
  EXPECT_TRUE(Bag().ListItem().empty());
  Fill({3});
  SettingData::SetPlayMode(SettingData::Mode::Story);
  Bag().Load();
  // The 3 added in Challenge mode went to that mode's own list and left the Story list untouched.
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{16, 1, 1, 28}));

  RestartWithItems();
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{16, 1, 1, 28}));
}

TEST_F(ItemManagerTest, ADamagedSavedBagKeepsItsKnownItemsUpToTwenty) {
  const std::string twentyFive = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,1,2,3,4,5";
  // An entry is dropped alone when it is not a number, too large for an int, or has no record; the
  // rest keep their order. "1;2" is one bad entry, not two items, and of 25 good entries the first
  // 20 stay.
  const std::vector<std::pair<std::string, std::vector<int>>> cases = {
      {"", {}},
      {"1,x,3", {1, 3}},
      {"999,1,0,-4", {1}},
      {"1,,2,", {1, 2}},
      {" 7 , 8 ", {7, 8}},
      {"99999999999,2", {2}},
      {"1;2", {}},
      {twentyFive, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
  };
  for (const auto& [saved, expected] : cases) {
    SCOPED_TRACE(saved);
    LogCapture log;
    // Written past the manager, straight into the store, since AddItem would refuse such content.
    PrefsStore::SetString("Story.ItemLoad.DataList", saved);
    Bag().Load();
    EXPECT_EQ(Bag().ListItem(), expected);
    EXPECT_LE(Bag().ListItem().size(), 20u);
    // What survives saves back as itself.
    Bag().Save(false);
    Bag().Load();
    EXPECT_EQ(Bag().ListItem(), expected);
  }
}

TEST_F(ItemManagerTest, TheLootListWeighsItemsByTheFloorsLevels) {
  // Dungeon 1 floor 0 lists the levels 3 and 5.
  std::map<int, int> times;
  for (int id : Ids(Bag().CreateTreasureItemList(1, 0))) ++times[id];
  // An item enters once for each level its rarity does not exceed. Rarity 1 and 3 pass both 3 and
  // 5, rarity 4 passes only 5, and rarity 6 passes neither.
  EXPECT_EQ(times[1], 2);  // rarity 1
  EXPECT_EQ(times[2], 2);  // rarity 3
  EXPECT_EQ(times[4], 1);  // rarity 4
  // count() is used for the absent ids, because operator[] would insert them with 0.
  EXPECT_EQ(times.count(5), 0u);   // rarity 6
  EXPECT_EQ(times.count(19), 0u);  // rarity 99
  // In table order, each item's copies together.
  const auto ids = Ids(Bag().CreateTreasureItemList(1, 0));
  EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 6), (std::vector<int>{1, 1, 2, 2, 3, 3}));

  // An empty level list counts as "1": only rarity 1, once each.
  const auto plain = Ids(Bag().CreateTreasureItemList(1, 1));
  // The gaps are the items above rarity 1: 2 to 5, 19, and 21 to 23, with 28 missing at the end.
  EXPECT_EQ(plain, (std::vector<int>{1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20}));
  // A level no item reaches gives an empty list.
  EXPECT_TRUE(Bag().CreateTreasureItemList(2, 0).empty());
}

TEST_F(ItemManagerTest, AChestFindWaitsUntilGetItemPutsItInTheBag) {
  auto scripted = std::make_unique<engine::ScriptedRandom>();
  // Draws count from 0, so 4 picks the fifth entry of the weighted list.
  scripted->PushInt(4);  // the fifth entry of 1,1,2,2,3,3,4,...: item 3
  engine::Random::Install(std::move(scripted));
  const auto* found = Bag().ShowItem(1, 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->ItemID, 3);
  // Showing the find does not add it; only GetItem does.
  EXPECT_TRUE(Bag().ListItem().empty());
  EXPECT_TRUE(Bag().GetItem());
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{3}));

  // A floor with nothing to find leaves no find, and GetItem adds nothing.
  LogCapture log;
  EXPECT_EQ(Bag().ShowItem(2, 0), nullptr);
  EXPECT_EQ(Bag().PendingItem(), nullptr);
  EXPECT_FALSE(Bag().GetItem());
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{3}));
}

TEST_F(ItemManagerTest, AMonsterDropBecomesTheFindOnlyWhenTheItemExists) {
  ASSERT_NE(Bag().ShowItemForBattleEnd(16), nullptr);
  EXPECT_EQ(Bag().PendingItem()->ItemID, 16);
  LogCapture log;
  // The failed lookup also clears the earlier find 16, so GetItem cannot hand out an old item for
  // a new battle.
  EXPECT_EQ(Bag().ShowItemForBattleEnd(77), nullptr);  // never the first row in its place
  EXPECT_EQ(Bag().PendingItem(), nullptr);
  EXPECT_FALSE(Bag().GetItem());

  // A full bag leaves the find waiting for room.
  ASSERT_NE(Bag().ShowItemForBattleEnd(9), nullptr);
  // The find stays pending while other items are added, and the refused GetItem does not use it
  // up. Once DropItem frees a place, the same find goes in at the end.
  for (int i = 0; i < 20; ++i) Fill({1});
  EXPECT_FALSE(Bag().GetItem());
  ASSERT_TRUE(Bag().DropItem(0));
  EXPECT_TRUE(Bag().GetItem());
  EXPECT_EQ(Bag().ListItem().back(), 9);
}

TEST_F(ItemManagerTest, RemovingKeyItemsTakesTheFirstOnesKeepsTheOrderAndSaves) {
  Fill({5, 3, 7, 3, 9});
  EXPECT_EQ(Bag().GetCountItem(3), 2);
  // The result is the number really removed: three are asked for, two are there, so 2. A count of
  // zero or below removes nothing.
  EXPECT_EQ(Bag().RemoveItemWithCount(3, 3), 2);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{5, 7, 9}));
  EXPECT_EQ(Stored("ItemLoad.DataList"), "5,7,9");
  EXPECT_EQ(Bag().RemoveItemWithCount(7, 0), 0);
  EXPECT_EQ(Bag().RemoveItemWithCount(7, -2), 0);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{5, 7, 9}));

  Fill({28, 1, 28});
  // Takes every life orb, here both 28s, and leaves the 1 between them.
  Bag().RemoveLifeOrb();
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{5, 7, 9, 1}));
  EXPECT_EQ(Stored("ItemLoad.DataList"), "5,7,9,1");
}

TEST_F(ItemManagerTest, TheCurseWardingItemIsSpentFirstFoundOnce) {
  Fill({1, 14, 3, 14});
  EXPECT_TRUE(Bag().IsHaveItemProtectCurseDead());
  // Spends one item per call and returns its record, or null when none is left. The first 14 goes,
  // so 1,14,3,14 becomes 1,3,14.
  const auto* spent = Bag().DropItemProtectCurseDead();
  ASSERT_NE(spent, nullptr);
  EXPECT_EQ(spent->ItemID, 14);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{1, 3, 14}));
  EXPECT_NE(Bag().DropItemProtectCurseDead(), nullptr);
  EXPECT_FALSE(Bag().IsHaveItemProtectCurseDead());
  EXPECT_EQ(Bag().DropItemProtectCurseDead(), nullptr);
  EXPECT_EQ(Stored("ItemLoad.DataList"), "1,3");
}

TEST_F(ItemManagerTest, DroppingChecksTheIndexAndACapturedEntryIsFoundWhereItWent) {
  Fill({1, 16, 3});
  LogCapture log;
  EXPECT_FALSE(Bag().DropItem(3));
  EXPECT_FALSE(Bag().DropItem(-1));
  EXPECT_EQ(Bag().ListItem().size(), 3u);

  // The entry still at its index goes; one that moved is found by its id; a gone one spends nothing.
  EXPECT_TRUE(Bag().DropItem(1, 16));
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{1, 3}));
  Fill({16});
  // The bag is 1,3,16 here. Index 0 holds 1, not 16, so the id is searched for and the entry at
  // index 2 goes.
  EXPECT_TRUE(Bag().DropItem(0, 16));
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{1, 3}));
  EXPECT_FALSE(Bag().DropItem(0, 16));
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{1, 3}));
}

TEST_F(ItemManagerTest, ABackupIsKeptOnceAndARestoreBringsItBackInMemoryToo) {
  Fill({1, 2});
  Bag().Backup();
  Fill({3});
  // The bag is now 1,2,3, but an existing backup is not overwritten, so Restore goes back to 1,2
  // and then leaves the backup empty.
  Bag().Backup();  // the first backup stays
  EXPECT_EQ(Stored("ItemLoad.DataListBackup"), "1,2");
  Bag().Restore();
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Stored("ItemLoad.DataListBackup"), "");
  Fill({9});  // a change after the restore builds on the restored bag
  EXPECT_EQ(Stored("ItemLoad.DataList"), "1,2,9");

  // Replaces the whole bag with a single item 1 and saves it, instead of adding to what is there.
  Bag().SetTutorialItem();
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{1}));
  EXPECT_EQ(Stored("ItemLoad.DataList"), "1");
}

}  // namespace
