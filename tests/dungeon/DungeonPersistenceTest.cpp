/*
 * Follows a dungeon layout through PrefsStore: saved by Generate, read back by a later Generate,
 * or refused and replaced. Generate's second argument separates entering a dungeon (false) from
 * resuming a saved game (true), and the tests compare the two. Several tests take the stored text
 * apart with Split, change fields, put it back with Join and StoreLayout, and reset the manager so
 * that the next Generate works from the changed text. Records are separated by '|' and their
 * fields by ','.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DungeonChecks.h"
#include "support/LogCapture.h"

namespace {

using Kind = DungeonArea::TypeArea;
using Ev = DungeonArea::TypeEvent;

// Empty pieces are kept: "a,,b" gives three pieces and an empty text gives one. The damage cases
// rely on this, since an empty field must keep its place.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// Puts separators only between pieces, so joining what Split returned gives back the same text and
// an edit changes nothing but its own field.
std::string Join(const std::vector<std::string>& pieces, char separator) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) out += separator;
    out += pieces[i];
  }
  return out;
}

class DungeonPersistenceTest : public DungeonTest {
 protected:
  void SetUp() override {
    DungeonTest::SetUp();
    const auto dungeons = ShippedDungeons();
    // A fatal failure here makes gtest skip the test body, so no test runs with a null dungeon.
    ASSERT_FALSE(dungeons.empty());
    dungeon = dungeons.front();
    id = dungeon->Id;
  }
  // The key contains the play mode at the time of the call, so the same helper reads the story
  // slot or the challenge slot.
  std::string StoredLayout() const {
    return PrefsStore::GetString(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, id), "");
  }
  void StoreLayout(const std::string& text) const {
    PrefsStore::SetString(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, id), text);
  }

  const Entity_DungeonData::Param* dungeon = nullptr;
  int id = 0;
};

TEST_F(DungeonPersistenceTest, KeysCarryThePlayModeAndATwoDigitDungeonId) {
  // These strings are the names under which saves are stored; changing one would leave existing
  // saves unread. Ids are padded to two digits, so 3 becomes 03 while 13 stays as it is.
  EXPECT_EQ(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, 3), "Story.DungeonAreaManager.listArea.03");
  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  EXPECT_EQ(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_MARKER_INDEX, 13),
            "Challenge.DungeonAreaManager.markarIndex.13");
}

// Story mode keeps a dungeon's layout between entries and re-arms rooms and ropes; challenge mode builds a
// new layout on every entry but restores the stored one when a saved game is resumed.
TEST_F(DungeonPersistenceTest, StoryKeepsTheLayoutChallengeRebuildsAndResumeRestoresInBothModes) {
  Seed(11);
  ASSERT_TRUE(Manager().Generate(id, false));
  const auto story = Records(Manager());
  // A different seed means that an equal layout has to come from the store and not from repeating
  // the same draws.
  Seed(12);
  {
    LogCapture log;
    ASSERT_TRUE(Manager().Generate(id, false));
    EXPECT_TRUE(log.HasInfo("Dungeon Data is Exist :" + std::to_string(id)));
  }
  // Works on a copy and blanks field 1, the event, so that only kinds, links and the remaining
  // fields are compared.
  auto kindsAndLinks = [](std::vector<std::string> records) {
    for (auto& record : records) {
      auto fields = Split(record, ',');
      fields[1] = "-";  // events are re-armed on entry
      record = Join(fields, ',');
    }
    return records;
  };
  EXPECT_EQ(kindsAndLinks(Records(Manager())), kindsAndLinks(story));

  SettingData::SetPlayMode(SettingData::Mode::Challenge);
  Seed(11);
  ASSERT_TRUE(Manager().Generate(id, false));
  const auto challenge = Records(Manager());
  Seed(99);
  ASSERT_TRUE(Manager().Generate(id, false));
  EXPECT_NE(Records(Manager()), challenge);
  const auto saved = Records(Manager());
  // Resume is compared without masking events, because it must bring back the records exactly,
  // whatever the seed.
  Seed(5);
  ASSERT_TRUE(Manager().Generate(id, true));
  EXPECT_EQ(Records(Manager()), saved);

  // The story slot is untouched by the challenge entries.
  SettingData::SetPlayMode(SettingData::Mode::Story);
  ASSERT_TRUE(Manager().Generate(id, true));
  // Events are masked here as well: the second story entry may have re-armed them after the first
  // records were taken.
  EXPECT_EQ(kindsAndLinks(Records(Manager())), kindsAndLinks(story));
}

TEST_F(DungeonPersistenceTest, EntryReArmsRoomsAndRopesButResumeLeavesThem) {
  Seed(3);
  ASSERT_TRUE(Manager().Generate(id, false));
  auto records = Split(StoredLayout(), '|');
  int rooms = 0;
  for (auto& record : records) {
    auto fields = Split(record, ',');
    const int kind = std::stoi(fields[0]);
    const int event = std::stoi(fields[1]);
    // Marks every room as used up, as if the player had been through the dungeon. The event was
    // read before any edit, so a boss room skips this step and becomes BossEnd in the next one.
    // Dead ends (kind 5) all get RopeEnd, whatever they held before.
    if ((kind == 7 || kind == 8) && event != static_cast<int>(Ev::Boss)) {
      fields[1] = std::to_string(static_cast<int>(Ev::RoomEventEnd));
      ++rooms;
    }
    if (event == static_cast<int>(Ev::Boss)) fields[1] = std::to_string(static_cast<int>(Ev::BossEnd));
    if (kind == 5) fields[1] = std::to_string(static_cast<int>(Ev::RopeEnd));
    record = Join(fields, ',');
  }
  // Without a used-up room the checks on re-armed rooms below would pass without testing anything.
  ASSERT_GT(rooms, 0) << "the seed gave no room to re-arm";
  StoreLayout(Join(records, '|'));

  DungeonAreaManager::ResetInstance();
  // Resuming must leave used-up events alone, so no treasure or rope may reappear.
  ASSERT_TRUE(Manager().Generate(id, true));
  for (const auto& area : Manager().ListDungeonArea()) {
    EXPECT_NE(area->Event, Ev::Treasure) << area->Text();
    EXPECT_NE(area->Event, Ev::Rope) << area->Text();
  }

  DungeonAreaManager::ResetInstance();
  ASSERT_TRUE(Manager().Generate(id, false));
  for (const auto& area : Manager().ListDungeonArea()) {
    EXPECT_NE(area->Event, Ev::RoomEventEnd) << area->Text();
    EXPECT_NE(area->Event, Ev::RopeEnd) << area->Text();
    if (area->Area == Kind::DeadEnd) {
      EXPECT_EQ(area->Event, Ev::Rope);
    }
    if (area->Area == Kind::DarkRoom || area->Area == Kind::BrightRoom) {
      // A room may draw either treasure or monster on entry, so both are accepted. Boss is not in
      // the list: a beaten boss has to stay beaten.
      EXPECT_TRUE(area->Event == Ev::Treasure || area->Event == Ev::Monster || area->Event == Ev::BossEnd)
          << area->Text();
    }
  }
}

// A stored layout that does not read strictly is refused with an error and the dungeon is built afresh.
TEST_F(DungeonPersistenceTest, DamagedStoredLayoutsAreRejectedAndRegenerated) {
  using RecordList = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(RecordList&)> damage;
  };
  // Field positions in a record: 0 kind, 1 event, 2 and 3 the links ahead, 4 the back link, 9 the
  // floor, 10 the area's own index. A new field in the save format would shift the cases that use
  // them.
  const auto field = [](RecordList& records, std::size_t record, std::size_t index, const std::string& value) {
    auto fields = Split(records[record], ',');
    fields[index] = value;
    records[record] = Join(fields, ',');
  };
  // A good record has eleven fields, so cutting at the last comma leaves ten. A link of -1 is
  // ordinary and means no area that way, which is why the bad back link is -7.
  const Case cases[] = {
      {"ten fields", [](RecordList& r) { r[1] = r[1].substr(0, r[1].rfind(',')); }},
      {"twelve fields", [](RecordList& r) { r[1] += ",0"; }},
      {"eight fields", [](RecordList& r) { r[2] = "2,0,-1,-1,1,0,0,0"; }},
      {"letters", [&](RecordList& r) { field(r, 1, 6, "x"); }},
      {"trailing text", [&](RecordList& r) { field(r, 1, 9, "0a"); }},
      {"empty field", [&](RecordList& r) { field(r, 1, 7, ""); }},
      {"empty record", [](RecordList& r) { r.insert(r.begin() + 1, ""); }},
      {"kind past the last", [&](RecordList& r) { field(r, 1, 0, "10"); }},
      {"negative kind", [&](RecordList& r) { field(r, 1, 0, "-1"); }},
      {"event past the last", [&](RecordList& r) { field(r, 1, 1, "9"); }},
      {"link to a missing area", [&](RecordList& r) { field(r, 1, 2, "99999"); }},
      {"back link to a missing area", [&](RecordList& r) { field(r, 1, 4, "-7"); }},
      {"duplicate index", [&](RecordList& r) { field(r, 2, 10, Split(r[1], ',')[10]); }},
      {"floor the dungeon lacks", [&](RecordList& r) { field(r, 1, 9, "40"); }},
      {"no area 0", [](RecordList& r) { r.erase(r.begin()); }},
      {"number too large", [&](RecordList& r) { field(r, 1, 8, "99999999999"); }},
  };
  Seed(21);
  ASSERT_TRUE(Manager().Generate(id, false));
  const std::string good = StoredLayout();
  for (const auto& c : cases) {
    // Each case starts again from the good text, so it carries exactly one kind of damage.
    auto records = Split(good, '|');
    // The cases edit records 1 and 2, so at least three must exist.
    ASSERT_GE(records.size(), 3u);
    c.damage(records);
    const std::string damaged = Join(records, '|');
    for (const bool resume : {false, true}) {
      // Stored again for each pass, because the pass before has saved a fresh layout over it.
      StoreLayout(damaged);
      DungeonAreaManager::ResetInstance();
      LogCapture log;
      Seed(77);
      ASSERT_TRUE(Manager().Generate(id, resume)) << c.name;
      EXPECT_TRUE(log.HasError("Load - ")) << c.name;
      EXPECT_FALSE(log.HasInfo("Dungeon Data is Exist")) << c.name;
      EXPECT_FALSE(Manager().IsRestoredLayout()) << c.name;
      EXPECT_TRUE(CheckDungeon(Manager(), id, dungeon->MaxFloor).empty()) << c.name;
      EXPECT_NE(StoredLayout(), damaged) << c.name << ": the fresh layout is saved over the damaged one";
    }
  }
}

// Indices are free numbers in a saved layout; the largest int restores like any other.
TEST_F(DungeonPersistenceTest, LayoutWithTheLargestIndexRestores) {
  // Two areas linked to each other: start 0 leads to the dead end with the largest index, whose
  // back link is 0. One move from the start gives the meter value 10.
  StoreLayout("0,0,2147483647,-1,-1,0,0,0,0,0,0|5,0,-1,-1,0,0,0,0,0,0,2147483647");
  ASSERT_TRUE(Manager().Generate(id, true));
  EXPECT_TRUE(Manager().IsRestoredLayout());
  ASSERT_NE(Manager().GetArea(2147483647), nullptr);
  EXPECT_EQ(Manager().GetArea(2147483647)->BackArea(), Manager().GetArea(0));
  EXPECT_EQ(Manager().GetMeter(2147483647), 10);
}

TEST_F(DungeonPersistenceTest, UnknownDungeonReportsFailureAndLeavesNoDungeon) {
  Seed(1);
  // A valid dungeon is loaded first, so the empty state checked below must come from the failed
  // calls clearing it.
  ASSERT_TRUE(Manager().Generate(id, false));
  LogCapture log;
  EXPECT_FALSE(Manager().Generate(-5, false));
  EXPECT_FALSE(Manager().Generate(424242, true));
  EXPECT_TRUE(log.HasError("Generate: no dungeon with id 424242"));
  EXPECT_EQ(Manager().Dungeon(), nullptr);
  EXPECT_TRUE(Manager().ListDungeonArea().empty());
  EXPECT_EQ(Manager().GetMeter(0), 0);
  Manager().Save();  // nothing to save, nothing written
  EXPECT_FALSE(PrefsStore::HasKey(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_LIST_AREA, 424242)));
}

TEST_F(DungeonPersistenceTest, ResetDungeonForgetsLayoutMarkerMappingAndPreviousArea) {
  Seed(4);
  ASSERT_TRUE(Manager().Generate(id, false));
  Manager().SaveMarkerIndex(2);
  Manager().AddMappinkArea(0);
  Manager().AddMappinkArea(1);
  // Adding area 0 again changes nothing; the list stays 0,1 in order of first visit.
  Manager().AddMappinkArea(0);
  EXPECT_EQ(Manager().ListMappingArea(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(Manager().IsMappingArea(1));
  Manager().SetOldAreaIndex(1);
  // Read straight from the store with no Save call in between: mapping and previous area are
  // written as they change.
  EXPECT_EQ(PrefsStore::GetString(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_MAPPING_AREA, id), ""), "0,1");
  EXPECT_EQ(PrefsStore::GetInt(DungeonAreaManager::GetKey(DungeonAreaManager::KEY_OLD_AREA_INDEX, id), -1), 1);

  DungeonAreaManager::ResetDungeon(id);
  EXPECT_EQ(StoredLayout(), "");
  // Dropping the instance makes sure the values below are not left over in memory. With nothing
  // stored, even a resume builds a new layout and succeeds.
  DungeonAreaManager::ResetInstance();
  LogCapture log;
  ASSERT_TRUE(Manager().Generate(id, true));
  EXPECT_FALSE(log.HasInfo("Dungeon Data is Exist"));
  EXPECT_EQ(Manager().MarkerIndex(), -1);
  EXPECT_TRUE(Manager().ListMappingArea().empty());
  EXPECT_EQ(Manager().OldAreaIndex(), -1);
}

}  // namespace
