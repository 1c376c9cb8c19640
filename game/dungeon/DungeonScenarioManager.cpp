/*
 * Plays a scripted conversation one table row at a time and hands control back through an end
 * action. StartScenario finds the first row, ExecCommand feeds rows to Run until one answers Wait
 * or End, and OnClickSelection takes the chain up again after a wait. The row cursor
 * currentScenerioId has already moved past the row being run, so a jump only has to overwrite it.
 * Choice rows fill the label and grey slots that a later press reads. Scenes that finish or cannot
 * go on leave through End.
 */
#include "game/dungeon/DungeonScenarioManager.h"

#include <utility>

#include "engine/Log.h"
#include "game/core/Lib.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/dungeon/DungeonSceneHost.h"
#include "game/town/ParseCondition.h"

namespace {

// Must name the same words that Run handles: a word missing here is reported as unknown although
// it plays, and a word only here ends the scene when Run meets it. The empty string stands for
// rows without a command, which Run skips.
constexpr std::string_view kSceneCommands[] = {"",       "comment", "text",   "text_if", "chara",       "select",
                                               "select0", "select1", "select2", "select3", "select_gray", "select_if",
                                               "selection", "next",  "jump",   "if",      "value",       "dice",
                                               "minus_gold", "bgm",  "end_talk"};

}  // namespace

DungeonScenarioManager::DungeonScenarioManager(DungeonSceneHost& host_, PlayerData& player_, const ScenarioData* script_)
    : host(host_), player(player_), script(script_ != nullptr ? script_ : &ScenarioData::GetInstance()) {}

bool DungeonScenarioManager::IsSceneCommand(std::string_view command) {
  for (const auto word : kSceneCommands) {
    if (word == command) return true;
  }
  return false;
}

void DungeonScenarioManager::StartScenario(std::string_view label, std::function<void()> action) {
  // Stored before the label lookup, so a label that is not found still reaches the caller's action
  // through End.
  callbackEnd = std::move(action);
  isRunning = true;
  SetUIVisible(true);
  const auto row = script->FindLabel(label);
  if (!row) {
    engine::Log::Error("DungeonScenario: label not found = " + std::string(label) + "; the scene ends");
    End();
    return;
  }
  currentScenerioId = *row;
  ExecCommand();
}

void DungeonScenarioManager::OnClickSelection(int index) {
  if (!isRunning || isLockButton) return;
  if (index < 0 || index >= ButtonCount) {
    engine::Log::Error("DungeonScenario: invalid choice = " + std::to_string(index));
    return;
  }
  const std::string label = listJunpId[static_cast<std::size_t>(index)];
  // An empty slot or a grey choice ignores the press without locking, so another button can still
  // be pressed.
  if (label.empty() || isGraySlot[static_cast<std::size_t>(index)]) return;
  // Stays locked until the next selection or next row waits again, so a double press cannot run
  // the chain twice.
  isLockButton = true;
  if (label == JumpNextLabel) {
    // The row after the one that waited: if row 12 waits, waitingRow is 12 and the press goes on
    // at 13.
    currentScenerioId = waitingRow + 1;
  } else if (!GoTo(label)) {
    End();
    return;
  }
  ExecCommand();
}

void DungeonScenarioManager::ExecCommand() {
  // A command never starts another chain, so rows run in this one loop.
  if (inChain) return;
  inChain = true;
  for (int count = 0;; ++count) {
    // Ends a script whose jumps circle without reaching a wait, which would otherwise hang the
    // game. With the limit at 10000, that many rows run and the next one is refused.
    if (count >= maxRowsPerChain) {
      engine::Log::Error("DungeonScenario: more than " + std::to_string(maxRowsPerChain) +
                         " rows without a wait; the scene ends");
      break;
    }
    const Row* row = script->Row(currentScenerioId);
    if (row == nullptr) {
      engine::Log::Error("DungeonScenario: the scene ran past the last row; it ends");
      break;
    }
    // Advanced before Run, because a jump sets the cursor to its target; advancing afterwards
    // would skip the target row.
    ++currentScenerioId;
    const Flow flow = Run(*row);
    if (flow == Flow::Wait) {
      inChain = false;
      return;
    }
    if (flow == Flow::End) break;
  }
  // Cleared before End, since the end action may start another scene, and ExecCommand returns at
  // once while inChain is set.
  inChain = false;
  End();
}

// Runs one row and tells the loop whether to go on, wait for a press or end. The column that holds
// the condition depends on the command: Data2 for text_if, Comment for select_if and Data for if.
// A jump to an unknown label gives End.
DungeonScenarioManager::Flow DungeonScenarioManager::Run(const Row& row) {
  const std::string& c = row.Command;
  if (c.empty() || c == "comment") return Flow::Continue;
  if (c == "text" || c == "text_if") {
    if (c == "text" || ParseCondition::Eval(row.Data2, player)) host.SetMessage(StringData::Get(row.Data));
    return Flow::Continue;
  }
  if (c == "chara") {
    host.SetCharaImage(row.Data);
    return Flow::Continue;
  }
  if (c == "select" || c == "select0" || c == "select1" || c == "select2" || c == "select3") {
    AddSelection(row, false);
    return Flow::Continue;
  }
  if (c == "select_gray") {
    AddSelection(row, true);
    return Flow::Continue;
  }
  if (c == "select_if") {
    if (!ParseCondition::Eval(row.Comment, player)) return Flow::Continue;
    if (currentSelectIndex >= MaxSelection) currentSelectIndex = MaxSelection - 1;
    AddSelection(row, false);
    return Flow::Continue;
  }
  if (c == "selection" || c == "next") {
    if (c == "next") {
      // Drops choices gathered by earlier rows, so that slot 0 is the only one offered and its
      // press leads to the following row.
      ClearSelection();
      listJunpId[0] = JumpNextLabel;
      host.SetChoice(0, StringData::Get(row.Data.empty() ? std::string_view("SELECT_NEXT") : std::string_view(row.Data)),
                     false);
      currentSelectIndex = 1;
    }
    // The cursor is already one past this row, so stepping back gives the waiting row itself.
    waitingRow = currentScenerioId - 1;
    isLockButton = false;
    host.EnableChoices();
    return Flow::Wait;
  }
  if (c == "jump") return GoTo(row.Data2) ? Flow::Continue : Flow::End;
  if (c == "if") {
    if (!ParseCondition::Eval(row.Data, player)) return Flow::Continue;
    return GoTo(row.Data2) ? Flow::Continue : Flow::End;
  }
  if (c == "value") {
    player.SetValue(row.Data, Lib::StringToInt(row.Data2));
    return Flow::Continue;
  }
  if (c == "dice") {
    int sides = Lib::StringToInt(row.Data);
    // Fewer than one side would leave nothing to draw from, so the row goes on with a one-sided
    // roll instead of ending the scene.
    if (sides < 1) {
      engine::Log::Error("dice: " + row.Data + " sides is fewer than 1; the roll is 1");
      sides = 1;
    }
    player.SetValue("_dice", Lib::GetRandomValue(sides) + 1);
    return Flow::Continue;
  }
  if (c == "minus_gold") {
    // Data names the stored player value that holds the cost; it is not the amount itself.
    int amount = player.GetValue(row.Data);
    // A negative cost would pass the purse check below and reach MinusGold with the wrong sign. As
    // 0 it goes on like a free purchase.
    if (amount < 0) {
      engine::Log::Error("DungeonScenario: a negative cost is refused: " + row.Data);
      amount = 0;
    }
    // Too little gold branches to Data2 with nothing taken. For a cost of 100, a purse of 99
    // branches and one of exactly 100 pays.
    if (player.CoinCount() < amount) return GoTo(row.Data2) ? Flow::Continue : Flow::End;
    player.MinusGold(amount);
    player.Save(true);
    host.UpdateStatus();
    return Flow::Continue;
  }
  if (c == "bgm") {
    host.PlayBGM(row.Data);
    return Flow::Continue;
  }
  if (c == "end_talk") return Flow::End;
  engine::Log::Error("ExecCommand: unknown command = " + c + " (not a dungeon scene's word); the scene ends");
  return Flow::End;
}

bool DungeonScenarioManager::GoTo(std::string_view label) {
  if (label == JumpNextLabel) return true;  // the row after this one, where the chain already stands
  const auto row = script->FindLabel(label);
  if (!row) {
    engine::Log::Error("DungeonScenario: label not found = " + std::string(label) + "; the scene ends");
    return false;
  }
  currentScenerioId = *row;
  return true;
}

void DungeonScenarioManager::AddSelection(const Row& row, bool isGray) {
  if (currentSelectIndex >= MaxSelection) {
    engine::Log::Error("SetSelectionText: invalid index = " + std::to_string(currentSelectIndex) +
                       " command:" + row.Command + " data:" + row.Data);
    return;
  }
  const int slot = currentSelectIndex++;
  // A row without a target leaves the slot's label as it was; after ClearSelection that is empty,
  // and the press is ignored.
  if (!row.Data2.empty()) listJunpId[static_cast<std::size_t>(slot)] = row.Data2;
  isGraySlot[static_cast<std::size_t>(slot)] = isGray;
  // Slots 2 and 3 can hold a label but have no button, so they are logged and not shown.
  if (slot >= ButtonCount) {
    engine::Log::Error("SetSelectionText invalid index:" + std::to_string(slot));
    return;
  }
  host.SetChoice(slot, StringData::Get(row.Data), isGray);
}

void DungeonScenarioManager::ClearSelection() {
  listJunpId.fill("");
  isGraySlot.fill(false);
  currentSelectIndex = 0;
  host.ClearChoices();
}

// Showing and hiding both start from an empty panel, so nothing of an earlier scene shows through
// when the next one opens.
void DungeonScenarioManager::SetUIVisible(bool isVisible) {
  ClearSelection();
  host.SetCharaImage("");
  host.SetMessage("");
  host.SetVisible(isVisible);
}

void DungeonScenarioManager::End() {
  SetUIVisible(false);
  isRunning = false;
  isLockButton = false;
  // Moved out and cleared before the call, because the action may start a new scene that stores
  // its own end action. Clearing after the call would wipe that one.
  auto action = std::move(callbackEnd);
  callbackEnd = nullptr;
  if (action) action();
}
