/*
 * Checks how CSV text becomes typed records, first cell by cell through the TableValue functions
 * and then for a whole table through TableReader. The fixture writes Data/Rows.csv into a
 * temporary folder that is the resource root, reads it with the columns of Row, and the tests
 * compare the records, their line numbers and the reported problems. Both the roots and the
 * resource cache are global, so the cache is cleared after each change on disk and the shipped
 * assets root is put back at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/Resources.h"
#include "game/data/TableReader.h"

namespace {

// A record with one column of every kind the tables use.
struct Row {
  // These starting values are part of the tests: an empty cell must leave its field alone, and -1
  // can be told apart from a parsed 0.
  int id = -1;
  float power = 0.0f;
  bool flag = false;
  std::string text;
  std::array<bool, 24> hours{};
  std::string levels;
  std::vector<std::pair<int, int>> pairs;
  // No table written here has this column, so 7 must survive and its absence must not count as a
  // problem.
  int optional = 7;

  // The list is built on the first call and shared afterwards. A field type without a ready-made
  // column goes through ColWith, whose function fills the record itself and returns false with the
  // reason in `why`.
  static const std::vector<TableColumn<Row>>& Columns() {
    static const std::vector<TableColumn<Row>> columns = {
        Col("id", &Row::id),
        Col("power", &Row::power),
        Col("flag", &Row::flag),
        Col("text", &Row::text),
        Col("hours", &Row::hours),
        ColIntListText("levels", &Row::levels),
        ColWith<Row>("pairs", [](Row& r, std::string_view t, std::string& why) { return TableValue::ReadIntPairs(t, r.pairs, why); }),
        Col("optional", &Row::optional, ColumnNeed::Optional),
    };
    return columns;
  }
};

class TableReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An output stream creates no folders, so without this step every Write would fail silently.
    std::filesystem::create_directories(dir.path() / "Data");
    engine::Resources::SetRoots({dir.path()});
    engine::Resources::ClearCache();
  }
  void TearDown() override {
    engine::Resources::SetRoots({MORVANTIS_ASSETS});
    engine::Resources::ClearCache();
  }
  // Binary mode keeps "\r\n" and the byte order mark exactly as given. Clearing the cache makes
  // the next Read see the new text instead of an earlier one.
  void Write(const std::string& text) {
    std::ofstream(dir.path() / "Data" / "Rows.csv", std::ios::binary) << text;
    engine::Resources::ClearCache();
  }
  // The three outputs are emptied first, so the counts a test checks belong to this call alone,
  // even when it reads several times.
  bool Read() {
    rows.clear();
    lines.clear();
    problems.clear();
    return TableReader::Read("Data/Rows", Row::Columns(), rows, lines, problems);
  }
  // Problems in a table that was found name this full path; a missing table is named by its
  // relative path instead.
  std::string File() const { return (dir.path() / "Data" / "Rows.csv").string(); }

  TempDir dir;
  std::vector<Row> rows;
  std::vector<int> lines;
  std::vector<TableProblem> problems;
};

TEST(TableValueTest, ListFormsReadOrFail) {
  std::string why;
  std::vector<int> ints;
  EXPECT_TRUE(TableValue::ReadIntList(" 1, 2 ,3", ints, why));
  EXPECT_EQ(ints, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(TableValue::ReadIntList("", ints, why));
  EXPECT_TRUE(ints.empty());
  for (const char* bad : {"1,,2", "1;2", "1,a", "1.5"}) EXPECT_FALSE(TableValue::ReadIntList(bad, ints, why)) << bad;

  std::vector<std::pair<int, int>> pairs;
  EXPECT_TRUE(TableValue::ReadIntPairs("101:60, 102:40", pairs, why));
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{101, 60}, {102, 40}}));
  for (const char* bad : {"101", "101:60;102:40", "101:x", ":5", "1:2:3"}) {
    EXPECT_FALSE(TableValue::ReadIntPairs(bad, pairs, why)) << bad;
  }

  std::array<bool, 24> hours{};
  // Both ends of a range count: 0-2 gives three flags, 8 one and 22-23 two, six in all.
  EXPECT_TRUE(TableValue::ReadFlags("0-2,8,22-23", hours.data(), 24, why));
  EXPECT_EQ(std::count(hours.begin(), hours.end(), true), 6);
  EXPECT_TRUE(hours[0] && hours[2] && hours[8] && hours[23] && !hours[3]);
  // The array enters this loop with six flags still set, so a count of 0 after the first bad text
  // shows that a failed read also clears old flags.
  for (const char* bad : {"24", "5-3", "-1", "1-", "a"}) {
    EXPECT_FALSE(TableValue::ReadFlags(bad, hours.data(), 24, why)) << bad;
    EXPECT_EQ(std::count(hours.begin(), hours.end(), true), 0) << bad;  // nothing half set
  }

  int min = 0;
  int max = 0;
  // A single number is a range of one day, with both ends equal.
  EXPECT_TRUE(TableValue::ReadDayRange("12", min, max, why));
  EXPECT_EQ(std::pair(min, max), std::pair(12, 12));
  EXPECT_TRUE(TableValue::ReadDayRange("3-7", min, max, why));
  EXPECT_EQ(std::pair(min, max), std::pair(3, 7));
  for (const char* bad : {"7-3", "1-2-3", "a-b", "-5"}) EXPECT_FALSE(TableValue::ReadDayRange(bad, min, max, why)) << bad;

  int value = 5;
  EXPECT_FALSE(TableValue::ReadInt("99999999999", value, why));  // out of int range
  EXPECT_TRUE(TableValue::ReadInt("", value, why));
  EXPECT_EQ(value, 5);  // an empty cell keeps the default
  bool flag = false;
  EXPECT_TRUE(TableValue::ReadBool("TRUE", flag, why) && flag);
  EXPECT_FALSE(TableValue::ReadBool("yes", flag, why));
}

TEST_F(TableReaderTest, ReadsColumnsInAnyOrderWithQuotingAndDefaults) {
  // The header starts with a UTF-8 byte order mark, is in a different order from Row::Columns()
  // and has a `note` column that no field uses. None of that may cause a problem.
  Write("\xEF\xBB\xBFnote,text,id,pairs,power,flag,hours,levels\r\n"
        "ignored,\"a, \"\"quoted\"\"\nline\",3,\"1:60,2:40\",1.5,1,8-9,\"1,2\"\r\n"
        "kept,,,,,,,\r\n"
        ",,,,,,,\r\n"  // cleared rows a spreadsheet still writes: no records
        " ,,\t\r\n");
  LogCapture log;
  ASSERT_TRUE(Read());
  EXPECT_TRUE(problems.empty());
  // The row holding just "kept" in the unused column still makes a record, while rows of nothing
  // but separators and blanks make none.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, 3);
  EXPECT_EQ(rows[0].text, "a, \"quoted\"\nline");
  EXPECT_FLOAT_EQ(rows[0].power, 1.5f);
  EXPECT_TRUE(rows[0].flag && rows[0].hours[8] && rows[0].hours[9] && !rows[0].hours[10]);
  EXPECT_EQ(rows[0].levels, "1,2");
  EXPECT_EQ(rows[0].pairs.size(), 2u);
  EXPECT_EQ(rows[0].optional, 7);
  EXPECT_EQ(rows[1].id, -1);  // empty cells keep the record's defaults
  EXPECT_EQ(lines, (std::vector<int>{2, 4}));  // the quoted line break moves the next row down
}

TEST_F(TableReaderTest, BadRowsAreReportedWithFileLineAndColumnAndLeftOut) {
  struct Case {
    const char* row;
    const char* message;
  };
  const Case cases[] = {
      {"x,1,0,t,0-1,1,1:1", "id: not an integer: \"x\""},
      {"1,fast,0,t,0-1,1,1:1", "power: not a number: \"fast\""},
      {"1,1,maybe,t,0-1,1,1:1", "flag: not 0/1 or true/false: \"maybe\""},
      {"1,1,0,t,25,1,1:1", "hours: not numbers or ranges within 0-23 like 0-5,8: \"25\""},
      {"1,1,0,t,0-1,1;2,1:1", "levels: not a list of integers like 1,2,3: \"1;2\""},
      {"1,1,0,t,0-1,1,1-1", "pairs: not a list of id:percent pairs like 101:60,102:40: \"1-1\""},
      {"1,1,0,t", "row has 4 cells, the header has 7"},
  };
  for (const auto& c : cases) {
    Write(std::string("id,power,flag,text,hours,levels,pairs\n5,1,0,good,0,1,1:100\n") + c.row + "\n6,2,1,good,1,2,2:100\n");
    LogCapture log;
    ASSERT_TRUE(Read());
    ASSERT_EQ(problems.size(), 1u) << c.row;
    EXPECT_EQ(problems[0].Text(), File() + ":3: " + c.message);
    EXPECT_TRUE(log.HasError(problems[0].Text()));
    ASSERT_EQ(rows.size(), 2u) << c.row;  // the good rows stay, in order
    EXPECT_EQ(rows[0].id, 5);
    EXPECT_EQ(rows[1].id, 6);
  }
}

TEST_F(TableReaderTest, MissingColumnsMissingFilesAndBrokenQuotesAreReported) {
  LogCapture log;
  Write("id,power,flag,text,hours,levels\n1,1,0,t,0,1\n");
  // Read still returns true when it reports problems. In this test it returns false just for the
  // missing file.
  ASSERT_TRUE(Read());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].Text(), File() + ":1: pairs: required column is missing");
  EXPECT_EQ(rows.size(), 1u);

  Write("id,power,flag,text,hours,levels,pairs\n1,1,0,t,0,1,1:1\n2,1,0,\"open,0,1,1:1\n");
  ASSERT_TRUE(Read());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 3);
  EXPECT_NE(problems[0].message.find("unterminated"), std::string::npos);
  EXPECT_EQ(rows.size(), 1u);  // the rows before the fault are kept

  std::filesystem::remove(dir.path() / "Data" / "Rows.csv");
  engine::Resources::ClearCache();
  EXPECT_FALSE(Read());
  ASSERT_EQ(problems.size(), 1u);
  // There is no line to point at, so the line number is 0.
  EXPECT_EQ(problems[0].Text(), "Data/Rows.csv:0: table is missing");
}

}  // namespace
