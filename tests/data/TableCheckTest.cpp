/*
 * Runs the content checker over whole sets of tables and compares the problems it reports: none
 * for the shipped set, a known list for a broken fixture, and the expected ones for targeted edits
 * in temporary copies. CheckRoot is the common path: it makes one directory the only root, drops
 * loaded tables, runs the check and returns the problem texts. The copy tests make all their edits
 * before a single check, then require each expected text exactly once and no other problem. The
 * last test starts the built program instead and looks at its exit status and output.
 */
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
  // The last root checked may be a temporary copy that is gone by now, so roots and tables go back
  // to the shipped set.
  void TearDown() override {
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    TableCheck::ResetAll();
  }
  // With a single root, a table absent from it is not filled in from the assets. The reset comes
  // after the new root is set and before the check, so the check reads that directory and not
  // tables loaded earlier.
  std::vector<std::string> CheckRoot(const std::string& root) {
    engine::Resources::SetRoots({root});
    TableCheck::ResetAll();
    // Takes in what is logged on the way; the tests judge only what the report collects.
    LogCapture quiet;
    ContentReport report;
    TableCheck::Check(report);
    return report.Problems();
  }
  TempDir data;
};

TEST_F(TableCheckTest, ShippedTablesPass) {
  const auto problems = CheckRoot(MORVANTIS_ASSETS);
  // Adds one failure for each problem, so a single run names them all.
  for (const auto& p : problems) ADD_FAILURE() << p;
}

// The broken fixture is a small consistent set with four faults; each is named by file and line, and
// nothing else is reported.
TEST_F(TableCheckTest, BrokenFixtureNamesEveryFaultByFileAndLine) {
  // Problems name files by full path, built from the root, so this has to agree with the root
  // passed to CheckRoot.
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
  // Sorting both sides keeps the order in which tables are checked out of the comparison.
  // Comparing whole lists also catches an extra or repeated problem.
  std::sort(problems.begin(), problems.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(problems, expected);
}

TEST_F(TableCheckTest, ReferencesRangesAndPercentagesOfACopiedSet) {
  // The shipped set with targeted faults, one per kind of check.
  TempDir copy;
  // The edits below rewrite files in place, so they work on a copy.
  std::filesystem::copy(MORVANTIS_ASSETS "/Data", copy.path() / "Data", std::filesystem::copy_options::recursive);
  // Replaces the first match of a text in one table and writes the file back. ASSERT_NE leaves
  // only this lambda, so a text that is not found is named and the test carries on. The file is
  // closed again on return, so a second edit of the same table builds on the first.
  auto edit = [&](const std::string& table, const std::string& from, const std::string& to) {
    const auto path = copy.path() / "Data" / (table + ".csv");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << text;
  };
  // 55 + 35 = 90. The ids stay valid, so that the sum is the only thing wrong.
  edit("DungeonEvent", "\"1:55,2:45\"", "\"1:55,2:35\"");
  edit("MaterialCraftData", "6,2,-1,0", "42,2,-1,0");
  edit("CharacterData", "CHARA_JOB_3", "CHARA_JOB_NOBODY");
  edit("QuestData", "QUEST_NAME_004,1,51,", "QUEST_NAME_004,1,77,");
  // 18 - 2 = 16 passes the minimum of 15; 12 - 2 = 10 does not.
  edit("DungeonAreaTable", "1,1,Cellar,18,4,2", "1,1,Cellar,12,4,2");
  // 90 + 20 + 0 = 110; the 20 in front is not one of the percentages.
  edit("CardLevelData", "20,90,10,0", "20,90,20,0");
  // Empties the cell of level 2, which is then reported as not being above 0.
  edit("LevelData", "\n2,76,", "\n2,,");
  // Gives this recipe the same product as an earlier row. The later row is reported and points
  // back to the first.
  edit("MaterialCraftData", "\n1,1,5,1,-1,0,-1,0,-1,0,-1,-1,2\n", "\n1,1,5,1,-1,0,-1,0,-1,0,-1,-1,1\n");
  edit("QuestData", "QUEST_REQUESTER_FOREMAN,1,QUEST_DESC_003,2,QUEST_SHORT_003,-1,-1,-1,502,",
       "QUEST_REQUESTER_FOREMAN,2,QUEST_DESC_003,2,QUEST_SHORT_003,-1,-1,-1,502,");
  edit("QuestData", "QUEST_DESC_002,1,QUEST_SHORT_002,-1,-1,-1,1,", "QUEST_DESC_002,1,QUEST_SHORT_002,-1,-1,-1,-1,");
  // A huge floor count must give one range problem, and not one for each floor without rows; the
  // total at the end would show the difference.
  edit("DungeonData", ",3,湿った", ",2147483647,湿った");
  // The edit is in MonsterData, but the problem is reported on the DungeonEvent row that makes
  // monster 501 a boss. The rate alone breaks no rule.
  edit("MonsterData", "Mon_Rat_Warden,地下蔵の番人,3,3,378,42,5,32,23,0,", "Mon_Rat_Warden,地下蔵の番人,3,3,378,42,5,32,23,30,");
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
  // The parts leave out the directory, so they are searched for inside the problem texts.
  for (const auto& part : parts) {
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [&](const std::string& p) { return p.find(part) != std::string::npos; }),
              1)
        << part;
  }
  // With each part found once, an equal total leaves no room for a problem that was not expected.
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
  // 18 minus this value does not fit an int. The row must be reported for the negative cell alone,
  // without a second problem about the difference.
  edit("DungeonAreaTable", "1,1,Cellar,18,4,2", "1,1,Cellar,18,4,-2147483648");
  // The other weights of the row add up to 70, so the sum is 2147483647 + 70 = 2147483717.
  edit("DungeonEvent", "\n1,1,30,40,", "\n1,1,2147483647,40,");
  // Twice 2147483647 is 4294967294, which would read as -2 in 32 bits.
  edit("DungeonEvent", "\"1:55,2:45\"", "\"1:2147483647,2:2147483647\"");
  // The monster's other drop rates add 11 to the two limits, which gives 4294967305. Cut to 32
  // bits that would be 9 and pass as below 100, so the sum needs a wider type.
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

// What the game looks up by id or draws from lists: the records the code names, the chests' and the
// merchant's finds, the weapon skills; one fault of each kind in a copy of the shipped set.
TEST_F(TableCheckTest, NamedRecordsFindsAndWeaponSkillsOfACopiedSet) {
  TempDir copy;
  std::filesystem::copy(MORVANTIS_ASSETS "/Data", copy.path() / "Data", std::filesystem::copy_options::recursive);
  // One edit and the problem it must lead to. The first match is the one replaced, so from has to
  // be long enough to single out the intended row.
  struct Fault {
    const char* table;
    const char* from;
    const char* to;
    const char* problem;
  };
  // Several edits go to the same table in this order, so a later from must still match after the
  // earlier ones. Each aims at one rule: four opponents at 25 still add up to 100, so only their
  // number is wrong. The sentinel's edit leads to two problems, one for the tutorial and one for
  // the floor where it is the boss.
  const Fault faults[] = {
      {"MaterialData", "\n20,Mat_SilverIngot", "\n41,Mat_Spare,予備,Spare,1,,\n20,Mat_SilverIngot",
       "MaterialData.csv:21: Id: 41 is outside 1..40"},
      {"MonsterData", ",22,5,10,0,0,0,0,0,0,0,0,2,2,1,8,12100,", ",22,5,10,0,0,0,0,0,0,0,0,2,2,-1,8,12100,",
       "MonsterData.csv:2: DropItemRate: 8 with no DropItemId"},
      {"DungeonEvent", "\n1,1,30,40,4,6,3,8,2,2,0,1,4,0,0,0,0,10,221,", "\n1,1,30,40,4,6,3,8,2,2,0,1,4,0,0,0,0,10,-1,",
       "DungeonEvent.csv:2: MonsterIdGod: the floor has goddess statues (God 2) but no monster"},
      {"DungeonEvent", "\n1,2,30,40,4,6,3,8,2,2,0,1,4,0,0,0,0,10,221,201,", "\n1,2,30,40,4,6,3,8,2,2,0,1,4,0,0,0,0,10,221,-1,",
       "DungeonEvent.csv:3: MonsterIdMimic: the floor has chests (Treasure or Rope) but no mimic"},
      {"DungeonAreaTable", "1,1,Cellar,18,4,2,1,1,", "1,1,Cellar,18,4,2,8,1,",
       "DungeonAreaTable.csv:2: TreasureLvList: no equipment has rarity 8, so a chest would hold nothing"},
      {"DungeonAreaTable", "\"1,2\",\"1,1\",3.0", "\"1,2\",0,3.0", "DungeonAreaTable.csv:3: ItemeLvList: no item has rarity 0 or lower"},
      {"SkillData", "0,2,1.0,0,0,5,Effects/Slash1", "0,2,1.0,0,0,-1,Effects/Slash1",
       "SkillData.csv: no skill has WeaponId 5 (equipment 5010 fights with it)"},
      {"MonsterData", "Mon_Sentinel_Straw,藁の番兵,2,0,9999,22,0,0,0,0,", "Mon_Sentinel_Straw,藁の番兵,2,0,9999,22,0,0,0,10,",
       "MonsterData.csv:75: the battle tutorial: monster 999 runs away (ActRate01 10)"},
      // the same sentinel stands as the tutorial floor's boss
      {"MonsterData", "", "", "DungeonEvent.csv:29: MonsterIdBoss: monster 999 runs away (ActRate01 10)"},
      {"MonsterData", "Mon_Fighter_Sorel,華剣のソレル,2,0,253,102,10,10,26,0,", "Mon_Fighter_Sorel,華剣のソレル,2,0,253,102,10,10,26,5,",
       "MonsterData.csv:71: tournament 25: monster 626 runs away (ActRate01 5)"},
      {"EquipData", "\n1010,Eq_Hammer0", "\n1011,Eq_Hammer0", "EquipData.csv: the battle tutorial hands out equipment 1010, which must be a weapon"},
      {"ItemData", "\n4,Item_SoftStone", "\n31,Item_SoftStone", "ItemData.csv: the dungeon merchant sells item 4, which is missing"},
      {"TournamentData", "\n1,24,", "\n1,27,", "TournamentData.csv: tournament 24 has no row of prizes"},
      {"DungeonEvent", "\"321:20,322:20,323:20,324:20,635:20\"", "\"321:25,322:25,323:25,324:25\"",
       "DungeonEvent.csv: tournament 26: floor 1's listMonsterInfo holds 4 opponents, not 5"},
  };
  // A newline at the start of from ties the match to the beginning of a row, so that 1,24, is not
  // found in the middle of another one.
  auto edit = [&](const std::string& table, const std::string& from, const std::string& to) {
    const auto path = copy.path() / "Data" / (table + ".csv");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::trunc) << text;
  };
  std::vector<std::string> expected;
  for (const auto& fault : faults) {
    // An empty from marks a further problem caused by the edit before it; there is nothing to
    // replace, but the problem still counts.
    if (*fault.from != '\0') edit(fault.table, fault.from, fault.to);
    expected.push_back(fault.problem);
  }
  const auto problems = CheckRoot(copy.path().string());
  for (const auto& part : expected) {
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [&](const std::string& p) { return p.find(part) != std::string::npos; }),
              1)
        << part;
  }
  // Prints the problems when the totals differ, since two numbers would not tell which one is
  // extra.
  EXPECT_EQ(problems.size(), expected.size()) << ::testing::PrintToString(problems);
}

TEST_F(TableCheckTest, CheckerProgramFailsOnTheBrokenFixture) {
  // Error output is thrown away, so the problem has to appear on standard output to be found
  // below.
  const std::string command = std::string(MORVANTIS_BINARY) + " --check-content --assets " + MORVANTIS_TEST_FIXTURES +
                              "/data/broken 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  // fgets hands over at most 511 characters at a time; appending the pieces joins a longer line
  // again.
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  // The output has been read to its end by now, so closing does not cut the program off while it
  // writes. The status is also non-zero when the program crashes or the shell cannot start it,
  // which is why the text is checked as well.
  const int status = pclose(pipe);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("data/broken/Data/MonsterData.csv:4: duplicate MonsterID"), std::string::npos) << out;
}

}  // namespace
