/*
 * Checks the validation of the text table: small CSV texts go through StringCheck, and the tests
 * look for expected phrases among the problems gathered in a ContentReport. A row needs a
 * well-formed, unique id name known to the build, text in both Japanese and English, and the same
 * placeholders in both. The last two tests read the table through the resource roots, so they set
 * the roots and clear the cache before checking.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Resources.h"
#include "game/core/ContentReport.h"
#include "game/core/StringCheck.h"

namespace {

// Matches on a part of a problem's text, so a case may give just the telling piece, and further
// problems in the report do not fail it.
bool Reports(const ContentReport& report, const std::string& part) {
  for (const auto& problem : report.Problems()) {
    if (problem.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(StringCheck, FindsBrokenRows) {
  struct Case {
    const char* rows;  // after the header
    const char* problem;
  };
  const Case cases[] = {
      {"SC_STORY01,物語,,\n", "t.csv:2: SC_STORY01 has no English text"},
      {"SC_STORY01,,Story,\n", "t.csv:2: SC_STORY01 has no Japanese text"},
      {"TOWN_BAR__FMT_TALK_INFO,{0}の噂,Rumour,\n",
       "t.csv:2: TOWN_BAR__FMT_TALK_INFO placeholders differ: Jp {0}, En none"},
      {"CSW_LABEL_LEVEL_FMT,Lv{0} {1},Lv {1} {2},\n", "placeholders differ: Jp {0}{1}, En {1}{2}"},
      {"QUEST_NAME_001,{item}を集める,Collect {items},\n", "placeholders differ: Jp {item}, En {items}"},
      {"SC_STORY01,a,b,\nSC_STORY01,c,d,\n", "t.csv:3: duplicate id name SC_STORY01 (first at line 2)"},
      {"SC_STORY01,a,b,\nsc_story01,c,d,\n", "t.csv:3: duplicate id name sc_story01"},
      {"1BAD,a,b,\n", "t.csv:2: malformed id name \"1BAD\""},
      {"BAD-NAME,a,b,\n", "malformed id name \"BAD-NAME\""},
      {",a,b,\n", "malformed id name \"\""},
      {"SC_STORY01,\"open,b,\n", "t.csv:2: unterminated quoted field"},
      {"NOT_AN_ID_OF_THIS_BUILD,a,b,\n", "NOT_AN_ID_OF_THIS_BUILD is not an id of this build"},
  };
  for (const auto& c : cases) {
    ContentReport report;
    // The last argument is false so that ids without a row are not reported; tables this small
    // lack most of them.
    StringCheck::CheckText("t.csv", std::string("Enum,Jp,En,Cn\n") + c.rows, report, false);
    EXPECT_TRUE(Reports(report, c.problem)) << c.rows;
  }
}

TEST(StringCheck, AcceptsGoodRowsAndEmptyDummy) {
  ContentReport report;
  // DUMMY_TEXT may be empty in both languages, and placeholders may come in a different order, as
  // {1} before {0} in the Japanese text here.
  StringCheck::CheckText("t.csv",
                         "Enum,Jp,En,Cn\nDUMMY_TEXT,,,\nSC_STORY01,\"一,二\",\"one, \"\"two\"\"\",\n"
                         "CSW_LABEL_LEVEL_FMT,{1}の{0},{0} of {1},\n",
                         report, false);
  // The message is built only on failure, when the list has at least one problem, so front() is
  // valid.
  EXPECT_TRUE(report.Empty()) << report.Problems().front();
}

TEST(StringCheck, MissingColumnsAndIds) {
  ContentReport report;
  StringCheck::CheckText("t.csv", "Enum,Jp\nDUMMY_TEXT,,\n", report, false);
  EXPECT_TRUE(Reports(report, "missing column En"));
  ContentReport all;
  StringCheck::CheckText("t.csv", "Enum,Jp,En,Cn\nDUMMY_TEXT,,,\n", all, true);
  EXPECT_TRUE(Reports(all, "t.csv: no row for the id SC_STORY01"));
}

TEST(StringCheck, TableFileUnderTheResourceRoots) {
  engine::Resources::SetRoots({std::string(MORVANTIS_TEST_FIXTURES) + "/core/strings"});
  engine::Resources::ClearCache();
  ContentReport report;
  StringCheck::Check(report);
  EXPECT_TRUE(Reports(report, "Data/StringData.csv:5: SC_STORY02 has no English text"));
  EXPECT_TRUE(Reports(report, "no row for the id TOWN_PLACE_STREET"));
  engine::Resources::SetRoots({MORVANTIS_ASSETS});
  engine::Resources::ClearCache();
}

TEST(StringCheck, ShippedTableIsComplete) {
  engine::Resources::SetRoots({MORVANTIS_ASSETS});
  engine::Resources::ClearCache();
  ContentReport report;
  StringCheck::Check(report);
  // Each problem becomes its own failure, so a single run lists all of them.
  for (const auto& problem : report.Problems()) ADD_FAILURE() << problem;
}

}  // namespace
