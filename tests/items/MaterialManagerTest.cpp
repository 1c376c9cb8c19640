/*
 * Checks the material store by putting a saved list straight into PrefsStore, loading it, calling
 * the manager and reading the stored string back. That string, made of id:count pairs joined by
 * commas, serves as both the input and the result of many cases. Further tests follow a find from
 * a floor's list through the pending material into the store, and switch the play mode. One test
 * scripts the shared random source, so the fixture puts a seeded one back afterwards.
 */
#include "game/items/MaterialManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "ItemFixture.h"
#include "LogCapture.h"
#include "engine/Random.h"
#include "game/PlayModeState.h"

namespace {

class MaterialManagerTest : public ItemFixture {
 protected:
  void TearDown() override {
    engine::Random::Install(std::make_unique<engine::SeededRandom>());
    ItemFixture::TearDown();
  }
  static std::string Saved() { return Stored("MaterialLoad.DataList"); }
  // Replaces the whole saved list with one kind; without the Load the manager would go on using
  // what it had in memory.
  static void Hold(int id, int count) {
    PrefsStore::SetString("Story.MaterialLoad.DataList", std::to_string(id) + ":" + std::to_string(count));
    Materials().Load();
  }
};

TEST_F(MaterialManagerTest, AddingAndSpendingStayWithinTwentyAndSayWhetherAnythingFitted) {
  struct Case {
    const char* what;
    int held;  // -1: no record yet
    int add;
    bool answer;
    int count;
    bool hasRecord;
  };
  // A partial fit still answers true: 18 + 5 takes 2 and loses 3. Spending answers true wherever a
  // record exists, even from 0, where the count cannot change.
  const Case cases[] = {
      {"18 + 5 fills to 20", 18, 5, true, 20, true},
      {"a full kind takes nothing", 20, 1, false, 20, true},
      {"spending more than held leaves 0 and the record", 3, -5, true, 0, true},
      {"spending from 0", 0, -1, true, 0, true},
      {"a new kind", -1, 4, true, 4, true},
      {"a new kind is clamped", -1, 25, true, 20, true},
      {"spending an unheld kind creates nothing", -1, -3, false, 0, false},
      {"adding none of an unheld kind creates nothing", -1, 0, false, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrefsStore::SetString("Story.MaterialLoad.DataList", c.held >= 0 ? "3:" + std::to_string(c.held) : "");
    Materials().Load();
    EXPECT_EQ(Materials().AddItem(3, c.add), c.answer);
    EXPECT_EQ(Materials().GetCount(3), c.count);
    // GetCount gives 0 both for an empty record and for no record, so Get is what tells the two
    // apart.
    EXPECT_EQ(Materials().Get(3) != nullptr, c.hasRecord);
    // Nothing calls Save here: AddItem itself must have updated the stored string.
    EXPECT_EQ(Saved(), c.hasRecord ? "3:" + std::to_string(c.count) : std::string(""));
  }
}

TEST_F(MaterialManagerTest, KindsKeepTheOrderFirstObtainedAndSaveAsIdColonCount) {
  EXPECT_TRUE(Materials().AddItem(3, 12));
  EXPECT_TRUE(Materials().AddItem(7, 20));
  EXPECT_TRUE(Materials().AddItem(3, -12));
  EXPECT_TRUE(Materials().AddItem(1, 2));
  // Spending 12 of 12 leaves kind 3 at 0 but still in first place, because the record is kept.
  EXPECT_EQ(Saved(), "3:0,7:20,1:2");
  Materials().Save(true);
  EXPECT_TRUE(FileHas("Story.MaterialLoad.DataList : 3\\:0,7\\:20,1\\:2 : System.String"));
  RestartWithItems();
  ASSERT_EQ(Materials().ListItem().size(), 3u);
  EXPECT_EQ(Materials().ListItem()[1].Id(), 7);
  EXPECT_EQ(Materials().GetCount(7), 20);
  EXPECT_EQ(Materials().GetCount(4), 0);
}

TEST_F(MaterialManagerTest, ADamagedSavedListKeepsItsGoodPiecesClampedAndMerged) {
  // Clamping applies to numbers that can be read: 35 becomes 20 and -3 becomes 0. A piece with a
  // missing or extra field, or a number too large for an int, is dropped whole. Repeated ids add
  // up in the first one's place: 5 + 18 = 23, held to 20.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"4:35", "4:20"},
      {"4", ""},
      {"4:1:2", ""},
      {"4:-3", "4:0"},
      {"x:3,3:y,3:5", "3:5"},
      {"3:5,,7:2,", "3:5,7:2"},
      {"3:5,7:2,3:18", "3:20,7:2"},
      {" 3 : 4 ", "3:4"},
      {"3:99999999999", ""},
      {"12:6", "12:6"},  // a kind the table does not list is kept as it is
  };
  for (const auto& [saved, expected] : cases) {
    SCOPED_TRACE(saved);
    LogCapture log;
    PrefsStore::SetString("Story.MaterialLoad.DataList", saved);
    Materials().Load();
    Materials().Save(false);
    EXPECT_EQ(Saved(), expected);
  }
}

TEST_F(MaterialManagerTest, OneMaterialHoldsItsCountWithinZeroAndTwenty) {
  MaterialManager::Material m(5, 3);
  // Sub refuses to take more than is held and leaves the count alone, unlike AddItem with a
  // negative number, which goes down to 0.
  EXPECT_FALSE(m.Sub(4));
  EXPECT_EQ(m.Count(), 3);
  EXPECT_TRUE(m.Sub(3));
  EXPECT_EQ(m.Count(), 0);
  m.Add(30);
  EXPECT_EQ(m.Count(), 20);
  m.Set(-2);
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(MaterialManager::Material("8:12").StringData(), "8:12");
  // Text without a count gives no usable material, marked by the id -1.
  EXPECT_EQ(MaterialManager::Material("8").Id(), -1);
}

TEST_F(MaterialManagerTest, FindsComeFromTheFloorsListAndADropNeedsARecord) {
  // Every material once per listed level (two on dungeon 1 floor 0), in table order.
  std::vector<int> ids;
  for (const auto* m : Materials().CreateTreasureItemList(1, 0)) ids.push_back(m->Id);
  EXPECT_EQ(ids, (std::vector<int>{1, 1, 3, 3, 4, 4, 7, 7}));
  EXPECT_EQ(Materials().CreateTreasureItemList(1, 1).size(), 4u);

  auto scripted = std::make_unique<engine::ScriptedRandom>();
  // The scripted number is a zero-based index into the list above: index 6 of 1,1,3,3,4,4,7,7 is
  // the first 7.
  scripted->PushInt(6);
  engine::Random::Install(std::move(scripted));
  const auto* found = Materials().ShowItem(1, 0);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Id, 7);
  EXPECT_TRUE(Materials().GetItem());
  EXPECT_EQ(Materials().GetCount(7), 1);

  ASSERT_NE(Materials().ShowItemForBattleEnd(4), nullptr);
  // The pending find survives this reload, so GetItem below still tries to add material 4.
  Hold(4, 20);
  EXPECT_FALSE(Materials().GetItem());  // the kind is full: nothing fitted, and the caller is told
  EXPECT_EQ(Materials().GetCount(4), 20);

  LogCapture log;
  // An unknown id also leaves nothing pending, so GetItem has nothing to take.
  EXPECT_EQ(Materials().ShowItemForBattleEnd(99), nullptr);
  EXPECT_EQ(Materials().PendingMaterial(), nullptr);
  EXPECT_FALSE(Materials().GetItem());

  Materials().SetTutorialItem();
  // The store held 4:20 until now; the tutorial item replaces the list instead of joining it.
  EXPECT_EQ(Saved(), "1:1");
}

TEST_F(MaterialManagerTest, ChoosingAPlayModeReloadsTheItemsAndMaterialsOfThatMode) {
  PlayModeState::Install();
  SettingData::SetPlayMode(SettingData::Mode::Story);
  Fill({1, 16});
  Materials().AddItem(3, 4);
  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  EXPECT_TRUE(Bag().ListItem().empty());
  EXPECT_TRUE(Materials().ListItem().empty());
  Materials().AddItem(7, 1);
  SettingData::SetPlayMode(SettingData::Mode::Story);
  EXPECT_EQ(Bag().ListItem(), (std::vector<int>{1, 16}));
  EXPECT_EQ(Materials().GetCount(3), 4);
  // What was gained in Challenge stays there, since the two modes keep separate lists.
  EXPECT_EQ(Materials().GetCount(7), 0);
}

}  // namespace
