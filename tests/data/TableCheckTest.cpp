#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Resources.h"
#include "game/core/ContentReport.h"
#include "game/core/PrefsStore.h"
#include "game/data/TableCheck.h"

namespace {

class TableCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data.UseAsDataDir();
    PrefsStore::Reopen();
  }
  void TearDown() override {
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    TableCheck::ResetAll();
  }
  std::vector<std::string> CheckRoot(const std::string& root) {
    engine::Resources::SetRoots({root});
    TableCheck::ResetAll();
    LogCapture quiet;
    ContentReport report;
    TableCheck::Check(report);
    return report.Problems();
  }
  TempDir data;
};

TEST_F(TableCheckTest, ShippedTablesPass) {
  const auto problems = CheckRoot(MORVANTIS_ASSETS);
  for (const auto& p : problems) ADD_FAILURE() << p;
}

// The broken fixture is a small consistent set with four faults; each is named by file and line, and
// nothing else is reported.
TEST_F(TableCheckTest, BrokenFixtureNamesEveryFaultByFileAndLine) {
  const std::string dir = std::string(MORVANTIS_TEST_FIXTURES) + "/data/broken/Data/";
  auto problems = CheckRoot(std::string(MORVANTIS_TEST_FIXTURES) + "/data/broken");
  std::vector<std::string> expected = {
      dir + "MonsterData.csv:4: duplicate MonsterID (first on line 3)",
      dir + "DungeonEvent.csv:2: listMonsterInfo: monster 99 does not exist",
      dir + "DungeonEvent.csv:3: listMaterialInfo: not a list of id:percent pairs like 101:60,102:40: \"1;2\"",
      dir + "DungeonData.csv:2: dungeon 1 floor 2 has no row in " + dir + "DungeonAreaTable.csv",
      // The floor-2 event row was left out as unreadable, so that floor lacks its event row too.
      dir + "DungeonData.csv:2: dungeon 1 floor 2 has no row in " + dir + "DungeonEvent.csv",
  };
  std::sort(problems.begin(), problems.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(problems, expected);
}

TEST_F(TableCheckTest, ReferencesRangesAndPercentagesOfACopiedSet) {
  // The shipped set with targeted faults, one per kind of check.
  TempDir copy;
  std::filesystem::copy(MORVANTIS_ASSETS "/Data", copy.path() / "Data", std::filesystem::copy_options::recursive);
  auto edit = [&](const std::string& table, const std::string& from, const std::string& to) {
    const auto path = copy.path() / "Data" / (table + ".csv");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << text;
  };
  edit("DungeonEvent", "\"1:55,2:45\"", "\"1:55,2:35\"");
  edit("MaterialCraftData", "6,2,-1,0", "42,2,-1,0");
  edit("CharacterData", "CHARA_JOB_3", "CHARA_JOB_NOBODY");
  edit("QuestData", "QUEST_NAME_004,1,51,", "QUEST_NAME_004,1,77,");
  edit("DungeonAreaTable", "1,1,Cellar,18,4,2", "1,1,Cellar,12,4,2");
  edit("CardLevelData", "20,90,10,0", "20,90,20,0");
  edit("LevelData", "\n2,76,", "\n2,,");
  edit("MaterialCraftData", "\n1,1,5,1,-1,0,-1,0,-1,0,-1,-1,2\n", "\n1,1,5,1,-1,0,-1,0,-1,0,-1,-1,1\n");
  edit("QuestData", "QUEST_REQUESTER_FOREMAN,1,QUEST_DESC_003,2,QUEST_SHORT_003,-1,-1,-1,502,",
       "QUEST_REQUESTER_FOREMAN,2,QUEST_DESC_003,2,QUEST_SHORT_003,-1,-1,-1,502,");
  edit("QuestData", "QUEST_DESC_002,1,QUEST_SHORT_002,-1,-1,-1,1,", "QUEST_DESC_002,1,QUEST_SHORT_002,-1,-1,-1,-1,");
  edit("DungeonData", ",3,湿った", ",2147483647,湿った");
  edit("MonsterData", "Mon_Rat_Warden,地下蔵の番人,3,3,378,30,5,23,23,0,", "Mon_Rat_Warden,地下蔵の番人,3,3,378,30,5,23,23,30,");
  const auto problems = CheckRoot(copy.path().string());
  const std::vector<std::string> parts = {
      "DungeonEvent.csv:2: listMonsterInfo: percentages add up to 90, not 100",
      "MaterialCraftData.csv:2: MaterialId1: material 42 does not exist",
      "CharacterData.csv:2: JobId: text id CHARA_JOB_NOBODY does not exist",
      "QuestData.csv:5: RequesterId: character 77 does not exist",
      "DungeonAreaTable.csv:2: MaxArea - PlusMinus must be at least 15",
      "CardLevelData.csv:2: LV1Percent + LV2Percent + LV3Percent is 110, not 100",
      "LevelData.csv:3: Exp: must be above 0 below level 99",
      "MaterialCraftData.csv:6: duplicate product (first on line 4)",
      "QuestData.csv:4: TypeId: a bar quest of type 2 or 3 could never be finished",
      "QuestData.csv:3: KeyMonsterId: an examination quest needs the monster to defeat",
      "DungeonData.csv:2: MaxFloor: 2147483647 is outside 1..999",
      "DungeonEvent.csv:4: MonsterIdBoss: monster 501 runs away (ActRate01 30); a boss must have ActRate01 0",
  };
  for (const auto& part : parts) {
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [&](const std::string& p) { return p.find(part) != std::string::npos; }),
              1)
        << part;
  }
  EXPECT_EQ(problems.size(), parts.size());
}

// Cells near the int limits are reported like any other bad value; the sums and differences the checker
// makes of them do not overflow.
TEST_F(TableCheckTest, ValuesAtTheIntLimitsAreReportedWithoutOverflow) {
  TempDir copy;
  std::filesystem::copy(MORVANTIS_ASSETS "/Data", copy.path() / "Data", std::filesystem::copy_options::recursive);
  auto edit = [&](const std::string& table, const std::string& from, const std::string& to) {
    const auto path = copy.path() / "Data" / (table + ".csv");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << text;
  };
  edit("DungeonAreaTable", "1,1,Cellar,18,4,2", "1,1,Cellar,18,4,-2147483648");
  edit("DungeonEvent", "\n1,1,30,40,", "\n1,1,2147483647,40,");
  edit("DungeonEvent", "\"1:55,2:45\"", "\"1:2147483647,2:2147483647\"");
  edit("MonsterData", "2,22,1,Cave Rat", "2,2147483647,2147483647,Cave Rat");
  const auto problems = CheckRoot(copy.path().string());
  const std::vector<std::string> parts = {
      "DungeonAreaTable.csv:2: PlusMinus: must not be negative",
      "DungeonEvent.csv:2: the event weights None..Treasure add up to 2147483717, more than an int holds",
      "DungeonEvent.csv:2: listMonsterInfo: percentages add up to 4294967294, not 100",
      "MonsterData.csv:2: drop rates add up to 4294967305, more than 100",
  };
  for (const auto& part : parts) {
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [&](const std::string& p) { return p.find(part) != std::string::npos; }),
              1)
        << part;
  }
  EXPECT_EQ(problems.size(), parts.size());
}

TEST_F(TableCheckTest, CheckerProgramFailsOnTheBrokenFixture) {
  const std::string command = std::string(MORVANTIS_BINARY) + " --check-content --assets " + MORVANTIS_TEST_FIXTURES +
                              "/data/broken 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  const int status = pclose(pipe);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("data/broken/Data/MonsterData.csv:4: duplicate MonsterID"), std::string::npos) << out;
}

}  // namespace
