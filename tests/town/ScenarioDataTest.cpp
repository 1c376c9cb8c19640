/*
 * Parses small scenario scripts from text and checks row order, label lookup and the problems
 * reported for broken input. Rows count from 0 and leave out the header, while RowLine gives the
 * line in the text, so the two numbers drift further apart whenever a blank line is dropped.
 */
#include "game/data/ScenarioData.h"

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace {

TEST(ScenarioDataTest, RowsKeepTheirOrderAndLabelsMapToThem) {
  LogCapture log;
  const auto script = ScenarioData::FromText(
      "Name,Command,Data,Data2,Comment\n"
      "Street,move,Street,Street,the main street\n"
      ",text,TOWN_STREET_DESC_MORNING,,\n"
      ",,,,\n"  // a cleared spreadsheet line is no row
      "Inn,select_if,TOWN_INN_SELECT_1,Sleep,\"_gold>=20, and more\"\n"
      "Street,text,TOWN_INN_OTHER,,a second Street\n"
      "Sleep,inn_sleep,Slept,Inn,\n");
  EXPECT_TRUE(script->LoadProblems().empty());
  ASSERT_EQ(script->Max(), 5);
  EXPECT_EQ(script->Row(2)->Comment, "_gold>=20, and more");
  EXPECT_EQ(script->FindLabel("Inn"), 2);
  EXPECT_EQ(script->FindLabel("Sleep"), 4);
  EXPECT_FALSE(script->FindLabel("inn"));
  EXPECT_EQ(script->Row(5), nullptr);
  EXPECT_EQ(script->Row(-1), nullptr);
  // A repeated label keeps its first row, and every later label still resolves.
  EXPECT_EQ(script->FindLabel("Street"), 0);
  ASSERT_EQ(script->DuplicateLabels().size(), 1u);
  EXPECT_EQ(script->DuplicateLabels()[0].row, 3);
  EXPECT_EQ(script->RowLine(3), 6);
  EXPECT_TRUE(log.HasError("label Street is defined again on row 3"));
}

TEST(ScenarioDataTest, BrokenTextGivesProblemsNotACrash) {
  LogCapture log;
  for (const char* text : {"", "Name,Command\n", "Name,Command,Data,Data2\nA,text,\"unterminated\n",
                           "Name,Command,Data,Data2,Comment\nA,text,X,Y,Z,surplus\nB,text,X,,\n"}) {
    const auto script = ScenarioData::FromText(text, "broken.csv");
    EXPECT_FALSE(script->LoadProblems().empty()) << text;
    // The last text has two data rows, so at least one of them must be dropped here.
    EXPECT_LE(script->Max(), 1) << text;
  }
}

}  // namespace
