/*
 * Registers the handlers that carry out script rows. A handler reads its row's columns, acts on
 * the manager, the player or the screen host, and returns whether the chain goes on or waits for a
 * callback or a button. The manager has already moved currentScenerioId past the running row when
 * it calls a handler, so leaving it alone continues with the next row and assigning it is a jump.
 * Install has to run before a script does, because the chain stops at a word the table lacks.
 */
#include "game/town/ScenarioCoreCommands.h"

#include "engine/Log.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/data/DungeonData.h"
#include "game/dungeon/DungeonManager.h"
#include "game/town/ScenarioHost.h"
#include "game/town/ScenarioManager.h"

namespace {

using Flow = ScenarioFlow;
using Arg = ScenarioCommands::Arg;
using Row = ScenarioCommands::Row;
using M = ScenarioManager;

// The argument kinds only describe the columns for the content checker; the handler still receives
// the row's raw text.
void Add(const char* word, Arg data, Arg data2, ScenarioCommands::Handler handler, Arg comment = Arg::Any) {
  ScenarioCommands::Register(word, {std::move(handler), data, data2, comment});
}

// Goes on at a label ("_next" is the next row) inside the running chain.
Flow GoTo(M& m, const std::string& label) {
  // For "_next" nothing is assigned, since currentScenerioId already points at the following row.
  if (label != M::JumpNextLabel) m.currentScenerioId = m.GetIdByName(label);
  return Flow::Continue;
}

// A cost read from a named value or a number; a negative one is refused as 0.
int CostOf(M& m, const Row& row) {
  const int amount = m.Player().GetValue(row.Data);
  // A cost of -50 would pass the callers' "fewer than amount" test even with an empty purse, so it
  // must not reach them.
  if (amount >= 0) return amount;
  engine::Log::Error("ScenarioManager: a negative cost is refused: " + row.Command + " " + row.Data + " = " +
                     std::to_string(amount));
  return 0;
}

// Shared by move and move_only; isOnly suppresses both the elapsed time and the fade. Data2
// becomes the back label that end_talk and BackPlace return to. During the opening or ending it is
// also stored as the resume label, because RestoreScenario looks currentTownPlace up as a label;
// otherwise the place name itself is that label.
Flow Move(M& m, const Row& row, bool isElapseTime, bool isOnly) {
  m.ClearChoices();
  m.backScenarioId = m.GetIdByName(row.Data2);
  const TownData::Place place = M::PlaceOf(row.Data);
  const std::string placeName(TownData::PlaceName(place));
  PlayerData& player = m.Player();
  // Must be read before currentTownPlace is overwritten below, or every ordinary move would look
  // like staying put.
  const bool isAlreadyThere = player.currentTownPlace == placeName;
  const bool isInEnding = m.IsInEnding();
  const bool elapse = !isOnly && isElapseTime && !isAlreadyThere && !isInEnding;
  const bool fade = !isOnly && !isAlreadyThere;
  // The resume label is stored before the move goes on with the script, so a label that a later row
  // stores is never overwritten by this one.
  player.currentTownPlace = (m.IsInOpening() || isInEnding) ? row.Data2 : placeName;
  player.Save(true);
  m.Host().PlaySE("FootStepShort");
  m.Host().MovePlace(place, elapse, fade, [&m] { m.OnArrival(); });
  return Flow::Wait;
}

void InstallChoices() {
  auto select = [](M& m, const Row& row, bool) {
    m.AddSelection(row, false, false);
    return Flow::Continue;
  };
  // The digit is not read: slots fill in row order, so a select2 that comes first after a clear
  // takes slot 0.
  for (const char* word : {"select", "select0", "select1", "select2", "select3"}) {
    Add(word, Arg::Text, Arg::LabelOrNext, select);
  }
  Add("select_gray", Arg::Text, Arg::LabelOrNext, [](M& m, const Row& row, bool) {
    m.AddSelection(row, true, false);
    return Flow::Continue;
  });
  Add(
      "select_if", Arg::Text, Arg::LabelOrNext,
      [](M& m, const Row& row, bool) {
        // A failed condition uses up no slot, so the next choice moves up into it. The last
        // argument lets this row take over slot 3 when all four are filled.
        if (m.IsCompare(row.Comment)) m.AddSelection(row, false, true);
        return Flow::Continue;
      },
      Arg::Condition);
  Add("selection", Arg::None, Arg::None, [](M& m, const Row&, bool) {
    m.Host().EnableSelection();
    return Flow::Wait;
  });
  Add("next", Arg::OptionalText, Arg::None, [](M& m, const Row& row, bool) {
    m.ClearChoices();
    // The button is set up without AddSelection, so label and index are filled in here;
    // SelectJump(0) then finds "_next" and goes on after this row.
    m.listJunpId[0] = M::JumpNextLabel;
    m.Host().SetSelectionText(M::Text(row.Data.empty() ? "SELECT_NEXT" : row.Data), 0, false);
    m.currentSelectIndex = 1;
    m.Host().EnableSelection();
    return Flow::Wait;
  });
}

void InstallFlow() {
  Add("jump", Arg::Any, Arg::LabelOrNext, [](M& m, const Row& row, bool) { return GoTo(m, row.Data2); });
  Add("if", Arg::Condition, Arg::LabelOrNext, [](M& m, const Row& row, bool) {
    return m.IsCompare(row.Data) ? GoTo(m, row.Data2) : Flow::Continue;
  });
  Add("comment", Arg::Any, Arg::Any, [](M&, const Row&, bool) { return Flow::Continue; });
  Add("end_talk", Arg::None, Arg::None, [](M& m, const Row&, bool) {
    // In the bar the bottom buttons are left as they are.
    if (m.Player().currentTownPlace != TownData::PlaceName(TownData::Place::Bar)) m.Host().EnableBottomButtons(true);
    m.currentScenerioId = m.backScenarioId;
    return Flow::Continue;
  });
  // There is one backup slot, so a second backup replaces the first. It lets a script get its back
  // row back after a move has changed it.
  Add("backup_backscenario_id", Arg::None, Arg::None, [](M& m, const Row&, bool) {
    m.backupBackScenarioId = m.backScenarioId;
    return Flow::Continue;
  });
  Add("restore_backscenario_id", Arg::None, Arg::None, [](M& m, const Row&, bool) {
    m.backScenarioId = m.backupBackScenarioId;
    return Flow::Continue;
  });
  Add("move", Arg::Place, Arg::Label, [](M& m, const Row& row, bool isElapseTime) {
    return Move(m, row, isElapseTime, false);
  });
  Add("move_only", Arg::Place, Arg::Label, [](M& m, const Row& row, bool isElapseTime) {
    return Move(m, row, isElapseTime, true);
  });
}

void InstallValues() {
  Add("value", Arg::Name, Arg::Int, [](M& m, const Row& row, bool) {
    m.Player().SetValue(row.Data, Lib::StringToInt(row.Data2));
    return Flow::Continue;
  });
  Add("dice", Arg::Int, Arg::None, [](M& m, const Row& row, bool) {
    int sides = Lib::StringToInt(row.Data);
    // A count below 1, such as "0", is raised to 1 before the draw, and the roll is stored as a
    // named value for later rows.
    if (sides < 1) {
      engine::Log::Error("dice: " + row.Data + " sides is fewer than 1; the roll is 1");
      sides = 1;
    }
    m.Player().SetValue(M::ValueDice, Lib::GetRandomValue(sides) + 1);
    return Flow::Continue;
  });
  Add("minus_gold", Arg::Name, Arg::LabelOrNext, [](M& m, const Row& row, bool) {
    const int amount = CostOf(m, row);
    PlayerData& player = m.Player();
    // With a cost of 100, 100 coins pay and go on, while 99 jump to Data2 with nothing taken.
    if (player.CoinCount() < amount) return GoTo(m, row.Data2);
    player.MinusGold(amount);
    player.Save(true);
    m.Host().UpdateStatus();
    return Flow::Continue;
  });
  Add("minus_stone", Arg::Name, Arg::LabelOrNext, [](M& m, const Row& row, bool) {
    const int amount = CostOf(m, row);
    PlayerData& player = m.Player();
    if (player.StoneCount() < amount) return GoTo(m, row.Data2);
    player.MinusStone(amount);
    m.Host().UpdateStatus();
    return Flow::Continue;
  });
  Add("reset_time", Arg::None, Arg::None, [](M& m, const Row&, bool) {
    m.Player().ResetTimeToFirstDay();
    m.Player().ResetTired();
    m.Host().UpdateStatus();
    return Flow::Continue;
  });
  Add("unlock_dungeon", Arg::DungeonId, Arg::None, [](M& m, const Row& row, bool) {
    const auto id = Lib::TryStringToInt(row.Data);
    // The empty optional is tested first, so *id is read only for a real number. A bad id is
    // logged and skipped without stopping the script.
    if (!id || !DungeonData::GetInstance().Exists(*id)) {
      engine::Log::Error("UnlockDungeon: invalid dungeon id :" + row.Data);
      return Flow::Continue;
    }
    DungeonManager::GetInstance().AddDungeon(*id);
    m.Player().Save(true);
    return Flow::Continue;
  });
}

void InstallScreen() {
  Add("text", Arg::Text, Arg::None, [](M& m, const Row& row, bool) {
    m.Host().SetMessage(M::Text(row.Data));
    return Flow::Continue;
  });
  Add("text_if", Arg::Text, Arg::Condition, [](M& m, const Row& row, bool) {
    if (m.IsCompare(row.Data2)) m.Host().SetMessage(M::Text(row.Data));
    return Flow::Continue;
  });
  Add("bgm", Arg::Any, Arg::None, [](M& m, const Row& row, bool) {
    m.Host().PlayBGM(row.Data);
    return Flow::Continue;
  });
  Add("play_se", Arg::Any, Arg::None, [](M& m, const Row& row, bool) {
    m.Host().PlaySE(row.Data);
    return Flow::Continue;
  });
  Add("chara", Arg::OptionalPicture, Arg::None, [](M& m, const Row& row, bool) {
    m.Host().SetCharaImage(row.Data);
    return Flow::Continue;
  });
  auto background = [](M& m, const Row& row, bool) {
    m.Host().SetBGImage(row.Data);
    return Flow::Continue;
  };
  Add("image", Arg::Picture, Arg::None, background);
  Add("change_bg", Arg::Picture, Arg::None, background);
  Add("fade_out", Arg::None, Arg::None, [](M& m, const Row&, bool) {
    // ExecCommand resumes at the row after this one. If the host runs the callback at once, the
    // manager holds the resume until this handler has returned Wait.
    m.Host().FadeScreen(true, [&m] { m.ExecCommand(true); });
    return Flow::Wait;
  });
  Add("fade_in", Arg::None, Arg::None, [](M& m, const Row&, bool) {
    m.Host().FadeScreen(false, [&m] { m.ExecCommand(true); });
    return Flow::Wait;
  });
  Add("bottom_button", Arg::Int, Arg::None, [](M& m, const Row& row, bool) {
    // The column is compared as text, so a value such as "01" changes nothing.
    if (row.Data == "0") m.Host().EnableBottomButtons(false);
    if (row.Data == "1") m.Host().EnableBottomButtons(true);
    return Flow::Continue;
  });
}

}  // namespace

// The four groups share no word, so their order does not matter.
void ScenarioCoreCommands::Install() {
  InstallChoices();
  InstallFlow();
  InstallValues();
  InstallScreen();
}
