#include <gtest/gtest.h>

#include <sstream>

#include "DungeonChecks.h"
#include "support/LogCapture.h"

namespace {

using Kind = DungeonArea::TypeArea;
using Ev = DungeonArea::TypeEvent;
using Setting = DungeonAreaManager::FloorSetting;

std::string Describe(const std::vector<std::string>& problems) {
  std::ostringstream out;
  for (const auto& problem : problems) out << "\n  " << problem;
  return out.str();
}

// Many seeded generations of every shipped dungeon: the graph rules hold, the way to every goal can be
// marked, and a save and restore gives the same floors.
TEST_F(DungeonTest, EveryShippedDungeonGeneratesConnectedFloorsThatSurviveSaveAndRestore) {
  const auto dungeons = ShippedDungeons();
  ASSERT_FALSE(dungeons.empty()) << "no shipped dungeon";
  SettingData::SetPlayMode(SettingData::Mode::Challenge);  // every entry builds afresh
  for (const auto* dungeon : dungeons) {
    for (std::uint64_t seed = 1; seed <= 150; ++seed) {
      Seed(seed * 7919u + static_cast<std::uint64_t>(dungeon->Id));
      LogCapture log;
      auto& manager = Manager();
      ASSERT_TRUE(manager.Generate(dungeon->Id, false));
      EXPECT_FALSE(manager.IsRestoredLayout());
      const auto problems = CheckDungeon(manager, dungeon->Id, dungeon->MaxFloor, ShippedSettings(dungeon->Id));
      ASSERT_TRUE(problems.empty()) << "dungeon " << dungeon->Id << " seed " << seed << Describe(problems);
      EXPECT_TRUE(log.errors.empty()) << "dungeon " << dungeon->Id << ": " << log.errors.front();

      for (int floor = 0; floor < dungeon->MaxFloor; ++floor) {
        ASSERT_TRUE(manager.SetMarkerFrontOfGoalArea(floor));
        const DungeonArea* goal = manager.GetArea(manager.MarkerIndex());
        ASSERT_NE(goal, nullptr);
        EXPECT_EQ(goal->floor, floor);
        EXPECT_TRUE(floor + 1 == dungeon->MaxFloor ? goal->Event == Ev::Boss : goal->Area == Kind::Down);
        // From the floor's first area the goal lies ahead.
        EXPECT_NE(manager.GetMarkerIcon(goal->BackArea()->Index), DungeonAreaManager::MarkerType::Back);
      }
      manager.AddMappinkArea(0);
      manager.SetOldAreaIndex(1);
      manager.Save();

      const auto before = Records(manager);
      const int marker = manager.MarkerIndex();
      DungeonAreaManager::ResetInstance();
      ASSERT_TRUE(Manager().Generate(dungeon->Id, true));  // resume: the stored layout, in challenge mode too
      EXPECT_EQ(Records(Manager()), before) << "dungeon " << dungeon->Id << " seed " << seed;
      EXPECT_TRUE(Manager().IsRestoredLayout());
      EXPECT_EQ(Manager().MarkerIndex(), marker);
      EXPECT_EQ(Manager().ListMappingArea(), std::vector<int>{0});
      EXPECT_EQ(Manager().OldAreaIndex(), 1);
      EXPECT_TRUE(CheckDungeon(Manager(), dungeon->Id, dungeon->MaxFloor).empty());
    }
  }
}

// The generator's draws in their documented order reproduce one exact floor.
TEST_F(DungeonTest, ScriptedDrawsReproduceAFloorExactly) {
  auto scripted = std::make_unique<engine::ScriptedRandom>();
  engine::ScriptedRandom& random = *scripted;
  for (int value : {0, 0,        // area count 10, dead ends 3 (spread 0)
                    0, 0,        // main route: 10 / 2 + 0 = 5
                    1, 0, 0,     // side routes of 2, 1 and the rest (2)
                    1, 10,       // route 1 on corridor #1 (area 2), as its left way
                    2, 70,       // route 2 on corridor #2 (area 6), as its right way
                    0, 99,       // route 3 on corridor #0 (area 1), as its right way
                    0,           // dead end 7: a door
                    1, 10,       // dead end 8: plain, rope trap
                    1, 60,       // dead end 10: plain, no trap
                    20}) {       // the room behind door 7 gets a treasure
    random.PushInt(value);
  }
  engine::Random::Install(std::move(scripted));
  auto& manager = Manager();
  manager.GenerateLayout(5, 1, [](int) { return Setting{10, 3, 0, false, 50, 7}; });
  EXPECT_EQ(random.PendingInts(), 0u);
  const std::vector<std::string> expected = {
      "0,0,1,-1,-1,0,0,0,0,0,0",  "3,0,2,9,0,0,0,0,0,0,1",    "3,0,6,3,1,0,0,0,0,0,2",
      "2,0,4,-1,2,0,0,0,0,0,3",   "6,0,5,-1,3,0,0,0,0,0,4",   "7,2,-1,-1,4,0,0,0,0,0,5",
      "3,0,7,8,2,0,0,0,0,0,6",    "6,0,11,-1,6,0,0,0,0,0,7",  "5,3,-1,-1,6,0,0,0,0,0,8",
      "2,0,10,-1,1,0,0,0,0,0,9",  "5,0,-1,-1,9,0,0,0,0,0,10", "7,6,-1,-1,7,0,0,0,0,0,11",
  };
  EXPECT_EQ(Records(manager), expected);
  EXPECT_TRUE(CheckDungeon(manager, 5, 1).empty());
}

// Two floors by scripted draws: the stairs with their boss take the first side dead end without a draw, a
// forced first spring still draws its kind, a later spring draws its harmful type, and the stairs lead to
// the next floor's start.
TEST_F(DungeonTest, ScriptedDrawsReproduceStairsSpringsAndTheNextFloor) {
  auto scripted = std::make_unique<engine::ScriptedRandom>();
  engine::ScriptedRandom& random = *scripted;
  for (int value : {0, 0,        // floor 1: area count 10, dead ends 3
                    1, 0,        // main route: 10 / 3 + 0 = 3
                    1, -1, 0,    // side routes of 3, 1 and the rest (3)
                    0, 80,       // route 1 on corridor 1 as its right way
                    1, 10,       // route 2 on corridor 4 as its left way
                    0, 90,       // route 3 on corridor 3 as its right way
                    2,           // dead end 6: drawn plain, made the first (healing) spring
                    0, 0,        // dead end 9: a spring, of the one harmful type
                    0, 0,        // floor 2: area count 8, one dead end
                    0, 0}) {     // main route drawn, then the whole floor
    random.PushInt(value);
  }
  engine::Random::Install(std::move(scripted));
  auto& manager = Manager();
  manager.GenerateLayout(2, 2, [](int floor) {
    return floor == 0 ? Setting{10, 3, 0, true, 50, 3} : Setting{8, 1, 0, false, 0, 5};
  });
  EXPECT_EQ(random.PendingInts(), 0u);
  const std::vector<std::string> expected = {
      "0,0,1,-1,-1,0,0,0,0,0,0",   "3,0,2,3,0,0,0,0,0,0,1",     "5,0,-1,-1,1,0,0,0,0,0,2",
      "3,0,4,7,1,0,0,0,0,0,3",     "3,0,6,5,3,0,0,0,0,0,4",     "1,2,10,-1,4,0,0,0,0,0,5",
      "4,0,-1,-1,4,0,0,0,0,0,6",   "2,0,8,-1,3,0,0,0,0,0,7",    "2,0,9,-1,7,0,0,0,0,0,8",
      "4,0,-1,-1,8,0,1,0,0,0,9",   "0,0,11,-1,5,0,0,0,0,1,10",  "2,0,12,-1,10,0,0,0,0,1,11",
      "2,0,13,-1,11,0,0,0,0,1,12", "2,0,14,-1,12,0,0,0,0,1,13", "2,0,15,-1,13,0,0,0,0,1,14",
      "2,0,16,-1,14,0,0,0,0,1,15", "2,0,17,-1,15,0,0,0,0,1,16", "6,0,18,-1,16,0,0,0,0,1,17",
      "7,2,-1,-1,17,0,0,0,0,1,18",
  };
  EXPECT_EQ(Records(manager), expected);
  EXPECT_EQ(manager.GetMeter(9), 50);
  EXPECT_EQ(manager.GetMeter(10), 0);
}

// Settings inside and outside the checked ranges: the edge cases of the generator, and floors that stay
// connected (with stairs) even where the settings would leave none.
TEST_F(DungeonTest, FloorSettingsMatrixKeepsFloorsConnected) {
  struct Case {
    const char* name;
    Setting setting;
    int maxFloor;
    int dungeonId;
  };
  const Case cases[] = {
      {"exact ten", {10, 3, 0, true, 30, 4}, 3, 2},
      {"single corridor", {12, 1, 0, false, 0, -1}, 2, 2},
      {"wide spread", {20, 4, 4, true, 100, 9}, 4, 2},
      {"lit last dungeon", {18, 3, 2, true, 40, 9}, 3, DungeonAreaManager::LAST_DUNGON_ID},
      {"tiny floors", {3, 1, 0, false, 0, -1}, 3, 2},
      {"many dead ends", {16, 20, 3, true, 50, 1}, 3, 2},
      {"one floor", {15, 2, 0, false, 0, 3}, 1, 2},
  };
  for (const auto& c : cases) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      Seed(seed);
      LogCapture log;
      auto& manager = Manager();
      const DungeonAreaManager::FloorSettingSource settings = [&](int) { return c.setting; };
      manager.GenerateLayout(c.dungeonId, c.maxFloor, settings);
      const auto problems = CheckDungeon(manager, c.dungeonId, c.maxFloor, settings);
      ASSERT_TRUE(problems.empty()) << c.name << " seed " << seed << Describe(problems);
    }
  }
}

// One dead end makes each floor a single corridor. On a floor above the last there is then no side route
// for the stairs, so the corridor's end leads down (logged as a table problem).
TEST_F(DungeonTest, OneDeadEndGivesASingleCorridorPerFloor) {
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Seed(seed);
    LogCapture log;
    auto& manager = Manager();
    manager.GenerateLayout(2, 2, [](int) { return Setting{8, 1, 0, false, 0, -1}; });
    std::vector<Kind> kinds;
    for (const auto& area : manager.ListDungeonArea()) kinds.push_back(area->Area);
    const std::vector<Kind> expected = {
        Kind::Start, Kind::Straight, Kind::Straight, Kind::Straight, Kind::Straight, Kind::Straight, Kind::Straight,
        Kind::Down,  Kind::Start,    Kind::Straight, Kind::Straight, Kind::Straight, Kind::Straight, Kind::Straight,
        Kind::Straight, Kind::Entrance, Kind::DarkRoom};
    EXPECT_EQ(kinds, expected);
    EXPECT_TRUE(log.HasError("no side route for the stairs"));
    EXPECT_EQ(manager.GetMeter(7), 70);
    EXPECT_EQ(manager.GetMeter(8), 0);
  }
}

// A floor built by hand:  0 Start - 1 Branch (left 2, right 4) ; 2 - 3 Down - floor 2: 5 Start - 6 - 7.
class HandBuiltFloorTest : public DungeonTest {
 protected:
  void SetUp() override {
    DungeonTest::SetUp();
    ASSERT_TRUE(Manager().LoadAreaList("0,0,1,-1,-1,0,0,0,0,0,0|"
                                       "3,0,2,4,0,0,0,0,0,0,1|"
                                       "2,0,3,-1,1,0,0,0,0,0,2|"
                                       "1,0,5,-1,2,0,0,0,0,0,3|"
                                       "5,0,-1,-1,1,0,0,0,0,0,4|"
                                       "0,0,6,-1,3,0,0,0,0,1,5|"
                                       "2,0,7,-1,5,0,0,0,0,1,6|"
                                       "5,0,-1,-1,6,0,0,0,0,1,7",
                                       2));
  }
};

TEST_F(HandBuiltFloorTest, MeterCountsMovesFromTheFloorsStart) {
  auto& manager = Manager();
  const std::pair<int, int> cases[] = {{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 20},
                                       {5, 0}, {6, 10}, {7, 20}, {99, 0}, {-1, 0}};
  for (const auto& [index, meter] : cases) EXPECT_EQ(manager.GetMeter(index), meter) << "area " << index;
}

TEST_F(HandBuiltFloorTest, MarkerOnTheWayDown) {
  auto& manager = Manager();
  EXPECT_TRUE(manager.SetMarkerFrontOfGoalArea(0));
  EXPECT_EQ(manager.MarkerIndex(), 3);
  LogCapture log;
  EXPECT_FALSE(manager.SetMarkerFrontOfGoalArea(1));  // no stairs and no boss on that floor
  EXPECT_TRUE(log.HasError("SetMarkerFrontOfGoalArea: failed!"));
  EXPECT_EQ(manager.MarkerIndex(), 3);
}

TEST_F(HandBuiltFloorTest, MarkerDirectionAsSeenFromEachArea) {
  using M = DungeonAreaManager::MarkerType;
  auto& manager = Manager();
  EXPECT_EQ(manager.GetMarkerIcon(0), M::None);
  struct Case {
    int marker;
    int current;
    M expected;
  };
  const Case cases[] = {
      {4, 4, M::This},    {4, 1, M::Right},   {4, 0, M::Forward}, {4, 2, M::Back},  {4, 6, M::Back},
      {2, 1, M::Left},    {3, 1, M::Left},    {7, 0, M::Forward}, {7, 1, M::Left},  {7, 3, M::Forward},
      {7, 4, M::Back},    {7, 5, M::Forward}, {0, 5, M::Back},    {99, 0, M::None}, {4, 99, M::None},
  };
  for (const auto& c : cases) {
    manager.SaveMarkerIndex(c.marker);
    EXPECT_EQ(manager.GetMarkerIcon(c.current), c.expected) << "marker " << c.marker << " from " << c.current;
  }
}

// Back links that run in a circle (damaged data) end the walks instead of hanging them.
TEST_F(DungeonTest, WalksAlongCircularBackLinksEnd) {
  auto& manager = Manager();
  ASSERT_TRUE(manager.LoadAreaList("2,0,1,-1,1,0,0,0,0,0,0|2,0,0,-1,0,0,0,0,0,0,1|5,0,-1,-1,-1,0,0,0,0,0,2", 1));
  EXPECT_GE(manager.GetMeter(0), 10);
  manager.SaveMarkerIndex(0);
  EXPECT_EQ(manager.GetMarkerIcon(2), DungeonAreaManager::MarkerType::Back);
}

TEST_F(DungeonTest, AreaDataOfEveryKind) {
  struct Case {
    Kind kind;
    const char* name;
    DungeonArea::Command first;
  };
  const Case cases[] = {
      {Kind::Start, "A", DungeonArea::Command::GO},           {Kind::Straight, "A", DungeonArea::Command::GO},
      {Kind::Down, "B", DungeonArea::Command::DOWN},          {Kind::Spring, "C", DungeonArea::Command::DRINK},
      {Kind::DeadEnd, "X", DungeonArea::Command::REST},       {Kind::Branch, "Y", DungeonArea::Command::LEFT},
      {Kind::Entrance, "Za", DungeonArea::Command::ENTER},    {Kind::DarkRoom, "Zc", DungeonArea::Command::LIGHT},
      {Kind::BrightRoom, "Zb", DungeonArea::Command::REST},   {Kind::WarpRoom, "Zb", DungeonArea::Command::EVENT_TOUCH},
  };
  for (const auto& c : cases) {
    DungeonArea area(0, 0, c.kind, nullptr);
    ASSERT_NE(area.GetAreaData(), nullptr);
    EXPECT_EQ(area.GetBGName(), c.name);
    EXPECT_EQ(area.GetAreaData()->cmdSet[0].command, c.first);
  }
  EXPECT_EQ(DungeonArea(0, 0, Kind::Down, nullptr).GetAreaData()->cmdSet[0].strSelect, Str::DM_SELECT_GO);
  EXPECT_EQ(DungeonArea(0, 0, Kind::Spring, nullptr).GetAreaData()->se, SoundManager::SE::Water);
  LogCapture log;
  DungeonArea broken;
  broken.Area = Kind::Max;
  EXPECT_EQ(broken.GetAreaData(), nullptr);
  EXPECT_TRUE(log.HasError("GetAreaData: area data is not defined."));
  EXPECT_EQ(broken.GetBackSelectionId(), -1);
  broken.SetBackArea(&broken);
  EXPECT_TRUE(log.HasInfo("SetLinkIndex:-1"));
  EXPECT_EQ(broken.GetLinkIndex(DungeonArea::LinkBack), DungeonArea::UndefineIndex);

  DungeonArea back(6, 1, Kind::Straight, nullptr);
  DungeonArea rope(7, 1, Kind::DeadEnd, &back);
  rope.Event = Ev::Rope;
  EXPECT_EQ(rope.Text(), "  7 1: DeadEnd    - Ev:        Rope -  -1, -1,  6,  0 -  0, 0, 0");
  EXPECT_EQ(rope.SaveData(), "5,3,-1,-1,6,0,0,0,0,1,7");
}

}  // namespace

// Floor settings a table gives outside what a floor can be are refused where they are read, with a log
// naming the dungeon and floor: a cell near the int limit neither overflows nor asks for billions of areas.
TEST_F(DungeonTest, TableSettingsOutOfRangeAreRefusedWithALog) {
  const std::string head = "DungeonId,Floor,DataFileName,MaxArea,MaxDeadEnd,PlusMinus,TreasureLvList,TreasureExLvList,"
                           "ItemeLvList,PercentRareEquip,RareEquipLvList,IsExistSpring\n";
  SettingData::SetPlayMode(SettingData::Mode::Challenge);  // every entry builds afresh
  const std::string rows[] = {
      "1,1,Cellar,2147483647,4,2147483647,1,2,\"1,2\",3.0,2,1\n",
      "1,1,Cellar,18,-2147483648,2,1,2,\"1,2\",3.0,2,1\n",
  };
  for (const std::string& row : rows) {
    SCOPED_TRACE(row);
    std::string table = head + row;
    for (int floor = 2; floor <= 3; ++floor) table += "1," + std::to_string(floor) + ",Cellar,18,4,2,1,2,\"1,2\",3.0,2,0\n";
    engine::Resources::SetText("Data/DungeonAreaTable", ".csv", table);
    DungeonAreaTable::ResetInstance();
    Seed(3);
    LogCapture log;
    ASSERT_TRUE(Manager().Generate(1, false));
    EXPECT_TRUE(log.HasError("dungeon 1 floor 1: ")) << (log.errors.empty() ? "no error" : log.errors.front());
    EXPECT_LT(Manager().ListDungeonArea().size(), 200u);
  }
  engine::Resources::ClearCache();
  DungeonAreaTable::ResetInstance();
}
