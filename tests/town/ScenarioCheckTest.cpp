/*
 * Feeds small CSV scripts to the scenario checker and compares the lines it reports. CheckRows
 * puts the rows of a case between the header and Frame, parses the text, runs CheckScript and
 * returns the problems. The last two tests build their scripts without Frame: one to see what the
 * checker says when required labels are missing, the other to call CheckBossScenes, which follows
 * a scene from its label. Every check gets a fresh ContentReport, so no case sees the problems of
 * another.
 */
#include "game/town/ScenarioCheck.h"

#include <gtest/gtest.h>

#include "TownFixture.h"
#include "game/core/ContentReport.h"

namespace {

class ScenarioCheckTest : public TownFixture {
 protected:
  // Every label the game needs, so that a case reports only its own fault.
  static std::string Frame() {
    // Each label gets a bare selection row, which the checker accepts without any data.
    std::string rows;
    for (const char* label : {"Opening", "Street", "BackStreet", "WeaponShop", "Inn", "MayorsHouse", "Bar",
                              "TrainingGround", "GeneralMerchant", "RentHouse", "Viruz", "ViruzTimeOver",
                              "ViruzBadStatusReturn", "ViruzDeadReturn", "EndingViruz"}) {
      rows += std::string(label) + ",selection,,,\n";
    }
    // Without a row that sets scenario_phase to something other than 0, each case would also
    // report that the opening never ends.
    return rows + ",value,scenario_phase,1,\n";
  }
  std::vector<std::string> CheckRows(const std::string& rows) {
    const auto checked = ScenarioData::FromText("Name,Command,Data,Data2,Comment\n" + rows + Frame(), "S.csv");
    ContentReport report;
    ScenarioCheck::CheckScript(*checked, report);
    return report.Problems();
  }
};

TEST_F(ScenarioCheckTest, EachFaultIsReportedAtItsLine) {
  struct Case {
    const char* row;
    const char* problem;  // the whole report line
  };
  // Quotes keep a comma inside one CSV field. In shop lists a semicolon starts a new page and a
  // comma separates the ids: "5100;99999" puts 99999 on page 2, while the x in "1,x" is reported
  // as item 0 on page 1.
  for (const Case c : {
           Case{"A,shout,x,,", "S.csv:2: unknown command shout"},
           Case{"A,jump,,Nowhere,", "S.csv:2: jump Data2: label Nowhere is not defined"},
           Case{"A,jump,,,", "S.csv:2: jump Data2: needs a label or _next"},
           Case{"A,move,Street,_next,", "S.csv:2: move Data2: _next cannot stand here; name a label"},
           Case{"A,move,Market,Street,", "S.csv:2: move Data: unknown place \"Market\""},
           Case{"A,move,Dungeon,Street,", "S.csv:2: move Data: Dungeon is no town place; the dungeon list enters dungeons"},
           Case{"A,text,NO_SUCH_TEXT,,", "S.csv:2: text Data: text id NO_SUCH_TEXT does not exist"},
           Case{"A,select,,Street,", "S.csv:2: select Data: needs a text id name"},
           Case{"A,if,a=!1,Street,", "S.csv:2: if Data: invalid operator =! (\"a=!1\")"},
           Case{"A,if,,Street,", "S.csv:2: if Data: the condition is empty (it is always false) (\"\")"},
           Case{"A,select_if,SELECT_NEXT,Street,x>-1",
                "S.csv:2: select_if Comment: operand -1 is read as a name, not a number (conditions have no negative "
                "numbers) (\"x>-1\")"},
           Case{"A,value,CF_X,many,", "S.csv:2: value Data2: \"many\" is not a whole number"},
           Case{"A,unlock_dungeon,9999,,", "S.csv:2: unlock_dungeon Data: dungeon 9999 does not exist"},
           Case{"A,selection,oops,,", "S.csv:2: selection Data: is not read by this command (\"oops\")"},
           Case{"A,image,../secret,,", "S.csv:2: image Data: picture path \"../secret\" is refused (absolute, .. or a backslash)"},
           Case{"A,chara,Images/Character/Nobody,,", "S.csv:2: chara Data: picture Images/Character/Nobody does not exist"},
           Case{"Street,text,SELECT_NEXT,,", "S.csv:4: label Street is defined twice (first on line 2; that one is used)"},
           Case{"A,bar_talk,,Street,", "S.csv:2: command bar_talk starts a town service the game does not have yet"},
           Case{"A,weapon_shop,5100;99999,Street,", "S.csv:2: weapon_shop Data: equipment 99999 does not exist (page 2)"},
           Case{"A,item_shop,\"1,x\",Street,", "S.csv:2: item_shop Data: item 0 does not exist (page 1)"},
           Case{"A,weapon_sell,5100,Street,", "S.csv:2: weapon_sell Data: is not read by this command (\"5100\")"},
           Case{"A,battle_start,\"3,abc\",Street,", "S.csv:2: battle_start Data: \"3,abc\" is not <dungeon id>,<monster id>"},
           Case{"A,battle_start,\"1,2,3\",Street,", "S.csv:2: battle_start Data: \"1,2,3\" is not <dungeon id>,<monster id>"},
           Case{"A,battle_start,\"9999,2\",Street,", "S.csv:2: battle_start Data: dungeon 9999 does not exist"},
           Case{"A,battle_start,\"1,99999\",Street,", "S.csv:2: battle_start Data: monster 99999 does not exist"},
           Case{"A,battle_start,\"1,2\",Nowhere,", "S.csv:2: battle_start Data2: label Nowhere is not defined"},
           Case{"A,battle_start,\"1,2\",,", "S.csv:2: battle_start Data2: needs a label"},
       }) {
    // The case rows carry no line end of their own; without this one the first row of Frame would
    // run into them.
    const auto problems = CheckRows(std::string(c.row) + "\n");
    // Compares the whole list, so a row has to give exactly this problem: a second complaint about
    // the same row, or one about Frame, fails the case too.
    EXPECT_EQ(problems, (std::vector<std::string>{c.problem})) << c.row;
  }
}

// Shows what the checker has to let through: _next as the target of jump and select_if, a value
// name in place of a price, item_shop and chara with no data, and free text in a comment row. Rows
// with an empty first field carry on under the label A.
TEST_F(ScenarioCheckTest, AGoodRowOfEveryKindPasses) {
  EXPECT_EQ(CheckRows("A,text,SELECT_NEXT,,\n"
                      ",select_if,SELECT_NEXT,_next,_gold>=10&&(CF_A==1||_day>3)\n"
                      ",next,,,\n"
                      ",jump,,_next,\n"
                      ",move,Inn,Street,\n"
                      ",minus_gold,CF_PRICE,Street,\n"
                      ",inn_sleep,Inn,Street,\n"
                      ",unlock_dungeon,1,,\n"
                      ",weapon_shop,\"5100,9100;11100\",Street,\n"
                      ",item_shop,,Street,\n"
                      ",training,Inn,Street,\n"
                      ",battle_start,\"1,2\",Street,\n"
                      ",comment,anything,at all,\n"
                      ",chara,,,\n"),
            std::vector<std::string>{});
}

// CheckRows cannot be used here, since Frame would supply the very labels and the scenario_phase
// row whose absence is tested. The script defines Street alone.
TEST_F(ScenarioCheckTest, TheLabelsTheGameNeedsAndAnEndToTheOpeningAreRequired) {
  const auto checked = ScenarioData::FromText("Name,Command,Data,Data2,Comment\nStreet,selection,,,\n", "S.csv");
  ContentReport report;
  ScenarioCheck::CheckScript(*checked, report);
  const auto& problems = report.Problems();
  for (const char* expected : {"S.csv: label Inn is missing (the menu of a town place)",
                               "S.csv: label Viruz is missing (the menu of a town place)",
                               "S.csv: label Opening is missing (the game goes there by itself)",
                               "S.csv: label ViruzTimeOver is missing (the game goes there by itself)",
                               "S.csv: no row sets scenario_phase to a value other than 0, so the opening never ends"}) {
    // Looks for each line on its own instead of comparing the list, because other labels from
    // Frame are missing as well and are not spelled out here.
    EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end()) << expected;
  }
  // Street is defined, so no problem may name it; this catches a checker that reports required
  // labels without looking whether they exist.
  for (const auto& problem : problems) EXPECT_EQ(problem.find("label Street"), std::string::npos) << problem;
}

TEST_F(ScenarioCheckTest, ABossSceneNamesALabelAndReachesOnlyTheWordsOfADungeonScene) {
  // Each scene: a label and the rows after it, then a row no scene may reach.
  const std::string tail = ",move,Street,Street,\n";
  struct Case {
    const char* rows;
    const char* problem;  // empty: none
  };
  for (const Case c : {
           Case{"Boss,text,SELECT_NEXT,,\n,next,,,\n,end_talk,,,\n", ""},
           Case{"Boss,select,SELECT_NEXT,Yes,\n,select,SELECT_NEXT,_next,\n,selection,,,\n,end_talk,,,\n"
                "Yes,value,X,1,\n,jump,,Done,\nDone,end_talk,,,\n", ""},
           Case{"Boss,select,SELECT_NEXT,Done,\n,selection,,,\nDone,end_talk,,,\n", ""},
           Case{"Boss,text,SELECT_NEXT,,\n,next,,,\n", "S.csv:4: the dungeon scene Boss cannot run move"},
           Case{"Boss,if,_gold>=10,Rich,\n,end_talk,,,\nRich,unlock_dungeon,1,,\n",
                "S.csv:4: the dungeon scene Boss cannot run unlock_dungeon"},
           Case{"Boss,select,SELECT_NEXT,_next,\n,selection,,,\n", "S.csv:4: the dungeon scene Boss cannot run move"},
       }) {
    const auto scenes = ScenarioData::FromText("Name,Command,Data,Data2,Comment\n" + std::string(c.rows) + tail, "S.csv");
    Entity_DungeonEvent::Param floor;
    floor.BossScenarioLabelStart = "Boss";
    ContentReport report;
    // The list {2} gives the line of each floor row in E.csv, in the order of the floors.
    ScenarioCheck::CheckBossScenes(*scenes, {floor}, "E.csv", {2}, report);
    std::vector<std::string> expected;
    if (*c.problem != '\0') {
      expected.push_back(c.problem);
    }
    // Stops the test on a wrong count, so that reading the first problem below stays within the
    // list.
    ASSERT_EQ(report.Problems().size(), expected.size()) << c.rows;
    if (!expected.empty()) {
      // rfind with position 0 matches only at the start, so the report may go on after the
      // expected words.
      EXPECT_EQ(report.Problems()[0].rfind(c.problem, 0), 0u) << report.Problems()[0];
    }
  }
  const auto scenes = ScenarioData::FromText("Name,Command,Data,Data2,Comment\nBoss,end_talk,,,\n", "S.csv");
  Entity_DungeonEvent::Param none, unknown;
  unknown.BossScenarioLabelEnd = "BossGone";
  ContentReport report;
  ScenarioCheck::CheckBossScenes(*scenes, {none, unknown}, "E.csv", {2, 3}, report);
  EXPECT_EQ(report.Problems(),
            (std::vector<std::string>{"E.csv:3: BossScenarioLabelEnd: scene label BossGone is not defined in S.csv"}));
}

}  // namespace
