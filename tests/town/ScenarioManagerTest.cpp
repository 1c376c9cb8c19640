/*
 * Runs short scripts through the scenario manager and compares what it asked of the host, as a
 * list of event strings, with the expected sequence. A test loads its rows first, starts at a
 * label with RunAt, Jump or JumpScenario, and then drives the waits itself: SelectJump presses a
 * choice and host.Finish ends a pending move. Take hands over the events since the last call, so a
 * skipped Take would mix two steps. PlayerData is one shared instance, which is why loops over
 * cases set the fields they depend on again before a run.
 */
#include "game/town/ScenarioManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "LogCapture.h"
#include "TownFixture.h"
#include "game/core/Const.h"

namespace {

using Events = std::vector<std::string>;

// TEST_F takes the suite name from the class, so this empty subclass puts the tests under their
// own name while they share the set-up of TownFixture.
class ScenarioManagerTest : public TownFixture {};

TEST_F(ScenarioManagerTest, ContinuingRowsRunInOneCallUntilACommandWaits) {
  // Row 3 jumps over row 4 to After on row 5, so the first TOWN_BAR__OTHER must not show. The
  // empty command, the value, the jump and the comment leave no event, and the selection on row 7
  // ends the call before row 8 can run.
  Load({R("Start", "text", "TOWN_INN_OTHER"), R("", ""), R("", "value", "CF_SEEN", "1"),
        R("", "jump", "", "After"), R("", "text", "TOWN_BAR__OTHER"),
        R("After", "comment", "a note", "another"), R("", "text", "TOWN_BAR__NO_GOLD"),
        R("", "selection"), R("", "text", "TOWN_BAR__OTHER")});
  EXPECT_EQ(RunAt("Start"), (Events{Text("TOWN_INN_OTHER"), Text("TOWN_BAR__NO_GOLD"), "choose"}));
  EXPECT_EQ(PlayerData::GetInstance().GetValue("CF_SEEN"), 1);
  EXPECT_EQ(manager->currentScenerioId, 8);  // the row after the waiting one
}

TEST_F(ScenarioManagerTest, ChoicesTakeTheNextFreeSlotWhateverTheirDigit) {
  // Slots fill in row order: A, B and C take 0, 1 and 2 although the first command is select3. D's
  // condition fails, so it uses no slot and E gets 3. F finds the menu full. The columns after the
  // command are Data, Data2 and Comment, and select_if reads its condition from Comment.
  Load({R("Menu", "select3", "TOWN_INN_SELECT_1", "A"), R("", "select", "TOWN_INN_SELECT_2", "B"),
        R("", "select_gray", "TOWN_INN_SELECT_3", "C"), R("", "select_if", "TOWN_INN_SELECT_4", "D", "1==2"),
        R("", "select0", "TOWN_INN_SELECT_4", "E"), R("", "select1", "TOWN_BAR_SELECT_1", "F"),
        R("", "select_if", "TOWN_BAR_SELECT_2", "G", "1==1"), R("", "selection")});
  LogCapture log;
  EXPECT_EQ(RunAt("Menu"), (Events{"choice 0 " + T("TOWN_INN_SELECT_1"), "choice 1 " + T("TOWN_INN_SELECT_2"),
                                   "choice 2 grey " + T("TOWN_INN_SELECT_3"), "choice 3 " + T("TOWN_INN_SELECT_4"),
                                   // a fifth select is refused; a select_if that holds replaces the fourth
                                   "choice 3 " + T("TOWN_BAR_SELECT_2"), "choose"}));
  EXPECT_TRUE(log.HasError("SetSelectionText: invalid index = 4 command:select1 data:TOWN_BAR_SELECT_1"));
  // G has taken slot 3 over from E, so the stored label has to change together with the button's
  // text, or a press would still go to E.
  EXPECT_EQ(manager->listJunpId, (std::array<std::string, 4>{"A", "B", "C", "G"}));
}

TEST_F(ScenarioManagerTest, APressedChoiceGoesToItsLabelOrOnAfterTheMenu) {
  Load({R("Menu", "select", "TOWN_INN_SELECT_1", "Far"), R("", "select", "TOWN_INN_SELECT_2", "_next"),
        R("", "selection"), R("", "text", "TOWN_BAR__OTHER"), R("", "selection"), R("", "text", "TOWN_INN_REFUSE"),
        R("", "selection"), R("Far", "text", "TOWN_INN_OTHER"), R("", "select", "TOWN_INN_SELECT_3"),
        R("", "selection")});
  LogCapture log;
  RunAt("Menu");
  // The label _next is no row name: it means the row after the selection, here row 3, which runs
  // on to the second menu on row 4.
  manager->SelectJump(1);
  EXPECT_EQ(host.Take(), (Events{"clear", Text("TOWN_BAR__OTHER"), "choose"}));
  // The slot's label went with the menu that set it: the button goes on after this menu, not to "Far".
  manager->SelectJump(0);
  EXPECT_EQ(host.Take(), (Events{"clear", Text("TOWN_INN_REFUSE"), "choose"}));
  EXPECT_TRUE(log.HasError("choice 0 has no label"));

  RunAt("Menu");
  // Running Menu again fills slot 0 afresh, so this time the press does reach Far on row 7.
  manager->SelectJump(0);
  EXPECT_EQ(host.Take(), (Events{"clear", Text("TOWN_INN_OTHER"), "choice 0 " + T("TOWN_INN_SELECT_3"), "choose"}));
  manager->SelectJump(0);  // written without a label: the row after the menu, here past the end
  EXPECT_EQ(host.Take(), (Events{"clear"}));
  EXPECT_TRUE(log.HasError("scenario id is invalid! :10"));
}

TEST_F(ScenarioManagerTest, NextShowsOneButtonThatGoesOnWithTheFollowingRow) {
  // The selection is built into next: it clears, puts one button in slot 0 and waits. Without Data
  // the button reads SELECT_NEXT, and with Data it shows that text instead.
  Load({R("Talk", "text", "TOWN_INN_OTHER"), R("", "next"), R("", "text", "TOWN_BAR__OTHER"),
        R("", "next", "TOWN_INN_SELECT_4"), R("", "text", "TOWN_INN_REFUSE"), R("", "selection")});
  EXPECT_EQ(RunAt("Talk"), (Events{Text("TOWN_INN_OTHER"), "clear", "choice 0 " + T("SELECT_NEXT"), "choose"}));
  manager->SelectJump(0);
  EXPECT_EQ(host.Take(), (Events{"clear", Text("TOWN_BAR__OTHER"), "clear", "choice 0 " + T("TOWN_INN_SELECT_4"), "choose"}));
  manager->SelectJump(0);
  EXPECT_EQ(host.Take(), (Events{"clear", Text("TOWN_INN_REFUSE"), "choose"}));
}

TEST_F(ScenarioManagerTest, ConditionsDecideJumpsAndTexts) {
  struct Case {
    const char* condition;
    bool holds;
  };
  PlayerData::GetInstance().SetValue("CF_MET", 2);
  // An empty condition does not hold, and neither does one with the unknown operator =!, although
  // CF_MET is 2. The _gold case leans on the gold the fixture starts with, since this test sets
  // none.
  for (const Case c : {Case{"CF_MET==2", true}, Case{"CF_MET>=3", false}, Case{"", false},
                       Case{"_gold>=300&&CF_MET!=0", true}, Case{"CF_MET=!2", false}}) {
    // The same condition goes through two commands: text_if takes it from Data2, if takes it from
    // Data with the label in Data2. When it holds, the first text shows and the jump skips row 2;
    // when it fails, row 2 is the one text shown.
    Load({R("Start", "text_if", "TOWN_INN_OTHER", c.condition), R("", "if", c.condition, "Yes"),
          R("", "text", "TOWN_BAR__OTHER"), R("", "selection"), R("Yes", "text", "TOWN_INN_REFUSE"),
          R("", "selection")});
    const Events expected = c.holds ? Events{Text("TOWN_INN_OTHER"), Text("TOWN_INN_REFUSE"), "choose"}
                                    : Events{Text("TOWN_BAR__OTHER"), "choose"};
    EXPECT_EQ(RunAt("Start"), expected) << c.condition;
  }
}

TEST_F(ScenarioManagerTest, DiceRollsOneToNAndFewerThanOneSideRollsOne) {
  struct Case {
    const char* sides;
    int scripted;  // the draw in [0, sides)
    int expected;
  };
  // The result is the draw plus one, so a draw of 5 on six sides gives 6. Zero, negative and
  // non-numeric sides still roll 1.
  for (const Case c : {Case{"6", 0, 1}, Case{"6", 5, 6}, Case{"1", 0, 1}, Case{"0", 0, 1}, Case{"-3", 0, 1},
                       Case{"abc", 0, 1}}) {
    // A new random source for each case keeps a draw that an earlier case did not use from
    // reaching the next one.
    auto random = std::make_unique<engine::ScriptedRandom>();
    random->PushInt(c.scripted);
    engine::Random::Install(std::move(random));
    Load({R("Roll", "dice", c.sides), R("", "selection")});
    RunAt("Roll");
    EXPECT_EQ(PlayerData::GetInstance().GetValue(ScenarioManager::ValueDice), c.expected) << c.sides;
  }
}

TEST_F(ScenarioManagerTest, CostsArePaidOnlyWhenThePurseHoldsThem) {
  struct Case {
    const char* command;
    int held;
    const char* amount;
    int left;
    bool isShort;
  };
  PlayerData::GetInstance().SetValue("CF_PRICE", 40);
  PlayerData::GetInstance().SetValue("CF_NEGATIVE", -50);
  // The amount is a number or the name of a value: CF_PRICE is 40, so 100 gold leaves 60. Holding
  // exactly the price is enough. A negative price of -50 leaves the 10 gold as they are, so a cost
  // can't hand out money, and the script goes on as if paid.
  for (const Case c : {Case{"minus_gold", 99, "100", 99, true}, Case{"minus_gold", 100, "100", 0, false},
                       Case{"minus_gold", 100, "CF_PRICE", 60, false}, Case{"minus_gold", 10, "CF_NEGATIVE", 10, false},
                       Case{"minus_stone", 9, "10", 9, true}, Case{"minus_stone", 10, "10", 0, false}}) {
    PlayerData& p = PlayerData::GetInstance();
    // Both purses get the same sum, so one column of the table serves the gold and the stone
    // commands.
    p.coinCount = c.held;
    p.stoneCount = c.held;
    Load({R("Pay", c.command, c.amount, "Short"), R("", "text", "TOWN_INN_OTHER"), R("", "selection"),
          R("Short", "text", "TOWN_INN_ERROR_GOLD"), R("", "selection")});
    const Events events = RunAt("Pay");
    const bool stone = std::string(c.command) == "minus_stone";
    EXPECT_EQ(stone ? p.stoneCount : p.coinCount, c.left) << c.command << " " << c.amount;
    // A payment refreshes the status display before the next row shows its text, while a short
    // purse jumps straight to Short without that event.
    EXPECT_EQ(events.front(), c.isShort ? Text("TOWN_INN_ERROR_GOLD") : "status") << c.command << " " << c.amount;
  }
  PrefsStore::Reopen();  // what reached the file
  EXPECT_EQ(PrefsStore::GetInt("Story.PlayerData.stoneCount"), 0);
}

TEST_F(ScenarioManagerTest, BadScriptsLogAndStopOrFallBackToRowZero) {
  Load({R("Top", "text", "TOWN_INN_OTHER"), R("", "selection"), R("Bad", "no_such_word", "x"),
        R("", "text", "TOWN_BAR__OTHER"), R("Lost", "jump", "", "Nowhere"), R("End", "text", "TOWN_INN_REFUSE")});
  LogCapture log;
  // An unknown command ends the chain, so the text on the row below it must not show.
  EXPECT_EQ(RunAt("Bad"), (Events{}));
  EXPECT_TRUE(log.HasError("ExecCommand: unknown command = no_such_word"));
  // A jump to a missing label lands on row 0, which is why Top's text appears. The log names id 5
  // although the jump is on row 4, because the current id has already moved on to the following
  // row.
  EXPECT_EQ(RunAt("Lost"), (Events{Text("TOWN_INN_OTHER"), "choose"}));
  EXPECT_TRUE(log.HasError("GetIdByName: invalid name = Nowhere  id:5"));
  // End is the last row, so its text still shows before the chain runs off to row 6 and logs that.
  EXPECT_EQ(RunAt("End"), (Events{Text("TOWN_INN_REFUSE")}));
  EXPECT_TRUE(log.HasError("scenario id is invalid! :6"));
}

TEST_F(ScenarioManagerTest, ALoopThatNeverWaitsIsCutOffInsteadOfRunningForever) {
  Load({R("Loop", "comment", "round"), R("", "jump", "", "Loop")});
  LogCapture log;
  // The two rows jump in a circle with nothing that waits, so without the row limit this call
  // would not return.
  RunAt("Loop");
  EXPECT_TRUE(log.HasError("more than 10000 rows without waiting"));
}

TEST_F(ScenarioManagerTest, AMoveCostsTimeAndFadesOnlyWhenThePlayerGoesSomewhereElse) {
  struct Case {
    const char* at;        // currentTownPlace before
    const char* row;       // the command
    const char* place;     // its Data
    bool fromRestore;      // the move row is where a restore starts (no time)
    const char* expected;  // the host's move event
    const char* stored;    // currentTownPlace after
  };
  // Time and fade are decided separately. Both need a move to a different place, and time also
  // needs that the run did not start on the move row itself. So Street to Inn gives both, the same
  // step from a restore gives the fade alone, and move_only gives neither.
  for (const Case c : {Case{"Street", "move", "Inn", false, "move Inn time fade", "Inn"},
                       Case{"Street", "move", "Inn", true, "move Inn fade", "Inn"},
                       Case{"Inn", "move", "Inn", false, "move Inn", "Inn"},
                       Case{"Street", "move_only", "Inn", false, "move Inn", "Inn"},
                       // an unknown name goes to the street and is stored as the street
                       Case{"Inn", "move", "Nowhere", false, "move Street time fade", "Street"}}) {
    // The first row ends the opening, because during the opening the move would store its label
    // Back instead of the place.
    Load({R("Go", "value", "scenario_phase", "1"), R("Move", c.row, c.place, "Back"), R("", "text", "TOWN_INN_OTHER"),
          R("Back", "selection")});
    PlayerData& p = PlayerData::GetInstance();
    p.currentTownPlace = c.at;
    if (c.fromRestore) {
      // This run starts on the move row and so skips Go, which means the phase has to be set by
      // hand.
      p.SetValue("scenario_phase", 1);
      manager->JumpScenario("Move");
    } else {
      manager->JumpScenario("Go");
    }
    const Events events = host.Take();
    // The checks below index into the list, so a wrong count has to end the test here.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "clear");
    EXPECT_EQ(events[1], "se FootStepShort");
    EXPECT_EQ(events[2], c.expected) << c.row << " " << c.place;
    EXPECT_EQ(p.currentTownPlace, c.stored);
    // Data2 of the move names the way back: Back is row 3.
    EXPECT_EQ(manager->backScenarioId, 3);
    host.Finish();  // arrival: the script goes on after the move
    EXPECT_EQ(host.Take(), (Events{Text("TOWN_INN_OTHER"), "choose"}));
  }
}

TEST_F(ScenarioManagerTest, DuringTheOpeningAMoveStoresTheSceneLabelAndTheEndingCostsNoTime) {
  Load({R("Scene", "move", "Bar", "OpeningBar"), R("OpeningBar", "selection"),
        R("Late", "value", "CF_ENDING", "1"), R("", "move", "Inn", "EndingInn"), R("EndingInn", "selection")});
  PlayerData& p = PlayerData::GetInstance();
  p.currentTownPlace = "Street";
  // The phase is still 0 here, which counts as the opening, so Data2 is stored in place of Bar.
  // Time passes although the run starts on a move row, unlike the JumpScenario start in the test
  // above.
  manager->Jump("Scene");
  EXPECT_EQ(host.Take()[2], "move Bar time fade");
  EXPECT_EQ(p.currentTownPlace, "OpeningBar");
  p.SetValue("scenario_phase", 1);
  // The phase is now 1, but the row before the move sets CF_ENDING. That again stores the label
  // instead of the place and drops the time, while the fade stays.
  manager->Jump("Late");
  EXPECT_EQ(host.Take()[2], "move Inn fade");
  EXPECT_EQ(p.currentTownPlace, "EndingInn");
}

// Without a fade the arrival runs inside the move's own row: the label that the move stores must not
// overwrite what the rows after it store, and the rows must not nest.
TEST_F(ScenarioManagerTest, ALabelStoredAfterAnImmediateArrivalIsNotOverwritten) {
  host.immediate = true;
  // The player goes from Inn to Street and on to Bar within one call. If the first move stored its
  // place after its arrival had run, it would write Street over the Bar of the second.
  Load({R("Go", "value", "scenario_phase", "1"), R("", "move_only", "Street", "Back"), R("", "fade_out"),
        R("", "move_only", "Bar", "Back"), R("", "fade_in"), R("", "text", "TOWN_BAR__OTHER"), R("Back", "selection")});
  PlayerData::GetInstance().currentTownPlace = "Inn";
  manager->Jump("Go");
  EXPECT_EQ(host.Take(), (Events{"clear", "se FootStepShort", "move Street", "cover", "clear", "se FootStepShort",
                                 "move Bar", "uncover", Text("TOWN_BAR__OTHER"), "choose"}));
  PrefsStore::Reopen();
  EXPECT_EQ(PrefsStore::GetString("Story.PlayerData.currentTownPlace"), "Bar");
}

// A game closed during a move's fade comes back where the move was going, never at the place it left
// with the move's thirty minutes already spent.
TEST_F(ScenarioManagerTest, AMoveIsSavedWithItsDestinationBeforeItStarts) {
  // Reads the store at the moment the host is asked to move, which shows what a game closed during
  // the fade would find.
  struct SavingHost : RecordingHost {
    void MovePlace(TownData::Place place, bool isElapseTime, bool isFade, std::function<void()> arrived) override {
      stored = PrefsStore::GetString("Story.PlayerData.currentTownPlace", "");
      RecordingHost::MovePlace(place, isElapseTime, isFade, std::move(arrived));
    }
    std::string stored;
  };
  struct Case {
    int phase;
    const char* stored;  // the opening stores the move's label, the town its place
  };
  for (const Case c : {Case{0, "OpeningBar"}, Case{1, "Bar"}}) {
    SavingHost saving;
    // The manager gets a plain pointer to the rows, so they are declared before it and outlive it.
    const auto rows = ScenarioData::FromRows({R("Go", "move", "Bar", "OpeningBar"), R("OpeningBar", "selection")});
    ScenarioManager m(saving, PlayerData::GetInstance(), rows.get());
    PlayerData& p = PlayerData::GetInstance();
    p.SetValue("scenario_phase", c.phase);
    p.currentTownPlace = "Street";
    // Puts Street into the store first, so a move that had not saved its destination yet would be
    // caught reading Street.
    p.Save(true);
    m.JumpScenario("Go");
    EXPECT_EQ(saving.stored, c.stored) << c.phase;
  }
}

// Waits that end at once (a screen with nothing to animate) hand back to the running chain rather than
// start a chain inside it, however many follow each other.
TEST_F(ScenarioManagerTest, WaitsThatEndAtOnceNeverNest) {
  // Counts how many FadeScreen calls are open at once. An immediate host runs the action inside
  // the call, so a manager that started a new chain from it would enter FadeScreen again before
  // the depth goes down.
  struct DepthHost : RecordingHost {
    void FadeScreen(bool cover, std::function<void()> action) override {
      deepest = std::max(deepest, ++depth);
      RecordingHost::FadeScreen(cover, std::move(action));
      --depth;
    }
    int depth = 0;
    int deepest = 0;
  };
  DepthHost depthHost;
  depthHost.immediate = true;
  std::vector<Row> rows;
  // Even rows cover and odd rows uncover, 100 of each, and the label goes on the first row alone.
  // With the text and the selection that makes 202 events, the text at index 200.
  for (int i = 0; i < 200; ++i) rows.push_back(R(i == 0 ? "Go" : "", i % 2 == 0 ? "fade_out" : "fade_in"));
  rows.push_back(R("", "text", "TOWN_INN_OTHER"));
  rows.push_back(R("", "selection"));
  const auto script200 = ScenarioData::FromRows(std::move(rows));
  ScenarioManager m(depthHost, PlayerData::GetInstance(), script200.get());
  m.JumpScenario("Go");
  const Events events = depthHost.Take();
  EXPECT_EQ(depthHost.deepest, 1);
  ASSERT_EQ(events.size(), 202u);
  EXPECT_EQ(std::count(events.begin(), events.end(), "cover"), 100);
  EXPECT_EQ(events[200], Text("TOWN_INN_OTHER"));
  EXPECT_EQ(events[201], "choose");
}

TEST_F(ScenarioManagerTest, ArrivingAfterThirtyDaysGoesToTheTimeOverSceneUnlessTheEndingRuns) {
  Load({R("Go", "value", "scenario_phase", "1"), R("", "move", "Inn", "Back"), R("Back", "text", "TOWN_INN_OTHER"),
        R("", "selection"), R("ViruzTimeOver", "text", "TOWN_VIRUZ_TIME_OVER"), R("", "selection")});
  PlayerData& p = PlayerData::GetInstance();
  p.currentTownPlace = "Street";
  // One minute short of thirty days: the thirty minutes added below carry the clock 29 minutes
  // past the limit by the time of arrival.
  p.elapsedSecond = 30 * PlayerData::SECOND_OF_DAY - 60;
  manager->Jump("Go");
  host.Take();
  // The recording host notes that time should pass but leaves the clock alone, so the test adds it
  // before the arrival.
  p.AddTimeMinutes(30);  // what the move itself adds
  host.Finish();
  // The arrival leaves the script at once: Back's text must not show, the clock is set back to the
  // last minute, and the scene's label is stored as the place.
  EXPECT_EQ(host.Take(), (Events{"bg of the place", "status", "bar off", Text("TOWN_VIRUZ_TIME_OVER"), "choose"}));
  EXPECT_EQ(p.elapsedSecond, PlayerData::LastMinuteSecond);
  EXPECT_EQ(p.currentTownPlace, "ViruzTimeOver");

  p.SetValue("CF_ENDING", 1);
  // A full day over the limit, yet with CF_ENDING set the arrival simply goes on with the row
  // after the move.
  p.elapsedSecond = 31 * PlayerData::SECOND_OF_DAY;
  manager->Jump("Go");
  host.Take();
  host.Finish();
  EXPECT_EQ(host.Take(), (Events{Text("TOWN_INN_OTHER"), "choose"}));
}

TEST_F(ScenarioManagerTest, BackPointsBottomBarAndTheClock) {
  // The second move sets the way back to Talk on row 9, and the restore brings back the saved row
  // 0. The three bottom_button rows, 0, 2 and 1, leave just two events, one off and one on.
  Load({R("Place", "move_only", "Inn", "Place"), R("", "backup_backscenario_id"), R("", "move_only", "Inn", "Talk"),
        R("", "restore_backscenario_id"), R("", "bottom_button", "0"), R("", "bottom_button", "2"),
        R("", "bottom_button", "1"), R("", "reset_time"), R("", "selection"), R("Talk", "end_talk")});
  host.immediate = true;
  PlayerData& p = PlayerData::GetInstance();
  p.SetValue("scenario_phase", 1);
  p.elapsedSecond = 5 * PlayerData::SECOND_OF_DAY;
  p.tired = 7;
  EXPECT_EQ(RunAt("Place"), (Events{"clear", "se FootStepShort", "move Inn", "clear", "se FootStepShort", "move Inn",
                                    "bar off", "bar on", "status", "choose"}));
  EXPECT_EQ(manager->backScenarioId, 0);
  EXPECT_EQ(p.elapsedSecond, PlayerData::FirstDayMorningSecond);
  EXPECT_EQ(p.tired, 0);
  // end_talk goes back to the place and gives the bar back, except in the tavern.
  manager->JumpScenario("Talk");
  EXPECT_EQ(host.Take().front(), "bar on");
  // Place ends with Inn stored, so the tavern has to be set by hand. The first event is then the
  // clear of Place's own move, with no bar event before it.
  p.currentTownPlace = "Bar";
  manager->JumpScenario("Talk");
  EXPECT_EQ(host.Take().front(), "clear");
}

TEST_F(ScenarioManagerTest, UnlockDungeonAddsOnlyDungeonsTheTableHolds) {
  // Unlocking 2 twice lists it once. Both bad ids are logged, which also shows that the chain goes
  // on after a refused one.
  Load({R("Go", "unlock_dungeon", "2"), R("", "unlock_dungeon", "2"), R("", "unlock_dungeon", "9999"),
        R("", "unlock_dungeon", "two"), R("", "selection")});
  LogCapture log;
  RunAt("Go");
  EXPECT_EQ(DungeonManager::GetInstance().ListUnlocked(), (std::vector<int>{2}));
  EXPECT_TRUE(log.HasError("UnlockDungeon: invalid dungeon id :9999"));
  EXPECT_TRUE(log.HasError("UnlockDungeon: invalid dungeon id :two"));
}

TEST_F(ScenarioManagerTest, OpeningAndEndingFollowTheirNamedValues) {
  Load({R("Go", "selection")});
  PlayerData& p = PlayerData::GetInstance();
  EXPECT_TRUE(manager->IsInOpening());
  EXPECT_FALSE(manager->IsInEnding());
  p.SetValue("scenario_phase", 1);
  p.SetValue("CF_ENDING", 1);
  EXPECT_FALSE(manager->IsInOpening());
  EXPECT_TRUE(manager->IsInEnding());
  // Results are kept as named values, a win as 1, where the conditions of a script can read them.
  manager->SetResultBattleWin(true);
  manager->SetTournamentResult(3);
  EXPECT_EQ(p.GetValue("_isBattleWin"), 1);
  EXPECT_EQ(p.GetValue("_tournament_result"), 3);
}

}  // namespace
