/*
 * Runs the script in chains of rows. Resumes go through Continue into RunChain, which executes
 * rows from currentScenerioId until one waits, stops or cannot be found. A resume that arrives
 * while a chain is running is parked in pending_ and used only if the current command returns
 * Wait, so chains never nest. AddSelection fills the choice slots and SelectJump consumes them.
 * The place to come back to lives in the player's currentTownPlace, which RestoreScenario looks up
 * as a label.
 */
#include "game/town/ScenarioManager.h"

#include "engine/Log.h"
#include "game/core/Const.h"
#include "game/core/PlayerData.h"
#include "game/core/StringData.h"
#include "game/town/ParseCondition.h"
#include "game/town/ScenarioHost.h"
#include "game/town/TownClock.h"

ScenarioManager::ScenarioManager(ScenarioHost& host_, PlayerData& player_, const ScenarioData* script_)
    : host(host_), player(player_), script(script_) {}

void ScenarioManager::GetExcelData() {
  // A script given to the constructor is kept; only a null one falls back to the shared instance.
  if (script == nullptr) script = &ScenarioData::GetInstance();
}

void ScenarioManager::RestoreScenario() {
  // The false flag applies to the first row alone, so a restored script that begins with a move
  // costs no time.
  Continue({GetIdByName(player.currentTownPlace), false});
}

void ScenarioManager::JumpScenario(std::string_view label) { Continue({GetIdByName(label), false}); }

void ScenarioManager::Jump(std::string_view label) {
  if (label == JumpNextLabel) {
    // No row is given, so the chain goes on at currentScenerioId as it stands.
    Continue({std::nullopt, true});
  } else {
    Continue({GetIdByName(label), true});
  }
}

void ScenarioManager::SelectJump(int index) {
  if (index < 0 || index >= MaxSelection) {
    engine::Log::Error("SelectJump: invalid index = " + std::to_string(index));
    return;
  }
  // Copied by value, because ClearChoices empties listJunpId before the label is used.
  std::string label = listJunpId[static_cast<std::size_t>(index)];
  ClearChoices();
  if (label.empty()) {
    // A choice row without a label: go on after the menu rather than to a stale label.
    engine::Log::Error("SelectJump: choice " + std::to_string(index) + " has no label; continuing with the next row");
    label = JumpNextLabel;
  }
  Jump(label);
}

void ScenarioManager::BackPlace() { Continue({backScenarioId, true}); }

void ScenarioManager::BackPlaceForDialog() { Continue({backScenarioIdForDialog, true}); }

// While a command at row 10 waits, currentScenerioId is already 11, so this resumes at 12, whereas
// ExecCommand resumes at 11.
void ScenarioManager::NextCommand() { Continue({currentScenerioId + 1, true}); }

void ScenarioManager::ExecCommand(bool isElapseTime) { Continue({std::nullopt, isElapseTime}); }

void ScenarioManager::Continue(Resume resume) {
  // The caller is inside a handler here; running a chain now would nest it in the one in progress.
  if (running_) {
    if (pending_) engine::Log::Error("ScenarioManager: a second resume arrived before the first ran; the later one wins");
    pending_ = resume;
    return;
  }
  if (resume.row) currentScenerioId = *resume.row;
  RunChain(resume.isElapseTime);
}

void ScenarioManager::RunChain(bool isElapseTime) {
  if (script == nullptr) {
    engine::Log::Error("ScenarioManager: no script");
    return;
  }
  running_ = true;
  int rows = 0;
  while (true) {
    const Row* row = GetScenarioData(currentScenerioId);
    if (row == nullptr) break;
    // Rows reached through a parked resume count too, so a loop of waits that are answered at once
    // also ends here.
    if (++rows > maxRowsPerChain) {
      engine::Log::Error("ScenarioManager: more than " + std::to_string(maxRowsPerChain) +
                         " rows without waiting (a loop in the script?); stopped at row " +
                         std::to_string(currentScenerioId));
      break;
    }
    // Advanced before the handler runs so that a jump sticks: at row 5 it becomes 6, a handler may
    // set 40, and the next pass reads row 40. Advancing afterwards would skip to 41.
    ++currentScenerioId;
    ScenarioFlow flow = ScenarioFlow::Continue;
    // A row without a command is passed over and the chain continues.
    if (!row->Command.empty()) {
      const ScenarioCommands::Command* command = ScenarioCommands::Find(row->Command);
      if (command == nullptr || !command->handler) {
        engine::Log::Error("ExecCommand: unknown command = " + row->Command);
        flow = ScenarioFlow::Stop;
      } else {
        flow = command->handler(*this, *row, isElapseTime);
      }
    }
    // The caller's flag covers only the first row; later rows let time pass unless a parked resume
    // says otherwise.
    isElapseTime = true;
    if (flow == ScenarioFlow::Continue) {
      if (pending_) {
        engine::Log::Error("ScenarioManager: command " + row->Command + " went on and also asked to resume; the resume is dropped");
        pending_.reset();
      }
      continue;
    }
    // Going round the loop again replaces a nested call. Without a parked resume the chain ends,
    // and the later event starts a new one through Continue.
    if (flow == ScenarioFlow::Wait && pending_) {
      // The event the command waits for has already happened.
      const Resume resume = *pending_;
      pending_.reset();
      if (resume.row) currentScenerioId = *resume.row;
      isElapseTime = resume.isElapseTime;
      continue;
    }
    break;
  }
  // Drops a resume left by a command that returned Stop, so it cannot leak into the next chain.
  pending_.reset();
  running_ = false;
}

void ScenarioManager::ResetSelectionIndex() {
  currentSelectIndex = 0;
  for (auto& label : listJunpId) label.clear();
}

bool ScenarioManager::IsInOpening() const {
  return player.GetValue(Const::Scenario::Value::ScenarioPhase) == 0;
}

bool ScenarioManager::IsInEnding() const { return player.GetValue(Const::Scenario::Value::EndingFlag) == 1; }

bool ScenarioManager::IsCompare(std::string_view condition) const { return ParseCondition::Eval(condition, player); }

int ScenarioManager::GetIdByName(std::string_view label) const {
  if (script != nullptr) {
    if (const auto row = script->FindLabel(label)) return *row;
  }
  engine::Log::Error("GetIdByName: invalid name = " + std::string(label) + "  id:" + std::to_string(currentScenerioId));
  return 0;
}

const ScenarioManager::Row* ScenarioManager::GetScenarioData(int index) const {
  const Row* row = script != nullptr ? script->Row(index) : nullptr;
  if (row == nullptr) engine::Log::Error("scenario id is invalid! :" + std::to_string(currentScenerioId));
  return row;
}

const ScenarioManager::Row* ScenarioManager::GetScenarioData(std::string_view label) const {
  return GetScenarioData(GetIdByName(label));
}

void ScenarioManager::SetResultBattleWin(bool isWin) { player.SetValue(ValueBattleWin, isWin ? 1 : 0); }

void ScenarioManager::SetTournamentResult(int trophy) { player.SetValue(ValueTournamentResult, trophy); }

std::string ScenarioManager::Text(std::string_view name) { return StringData::Get(name); }

// Fills the next free slot. With slots 0 to 3 taken the index is 4: a normal choice is logged and
// refused, while overwriteLast replaces slot 3 and leaves the index at 4. After a clear, an empty
// Data2 leaves the slot without a label, which SelectJump treats as the next row.
void ScenarioManager::AddSelection(const Row& row, bool isGray, bool overwriteLast) {
  int slot = currentSelectIndex;
  if (slot >= MaxSelection) {
    if (!overwriteLast) {
      engine::Log::Error("SetSelectionText: invalid index = " + std::to_string(slot) + " command:" + row.Command +
                         " data:" + row.Data);
      return;
    }
    slot = MaxSelection - 1;
  }
  if (!row.Data2.empty()) listJunpId[static_cast<std::size_t>(slot)] = row.Data2;
  host.SetSelectionText(Text(row.Data), slot, isGray);
  currentSelectIndex = slot + 1;
}

void ScenarioManager::ClearChoices() {
  ResetSelectionIndex();
  host.ClearSelection();
}

// Runs when a move has shown its place. Within the day the script goes on after the move row; past
// its end, that row is abandoned for the time-over scene.
void ScenarioManager::OnArrival() {
  if (!TownClock::IsTimeOver(player, IsInEnding())) {
    ExecCommand(true);
    return;
  }
  // The clock is set back before the two refreshes below, which would otherwise show the hour past
  // the end.
  player.SetLastMinutes();
  // The place's picture was chosen for the hour the move ended at, past the last minute.
  host.UpdateBGImage();
  host.UpdateStatus();
  ReturnFirstDayForce();
}

void ScenarioManager::ReturnFirstDayForce() {
  host.EnableBottomButtons(false);
  // RestoreScenario starts at whatever label is stored here, so this has to be set before that
  // call.
  player.currentTownPlace = SCENARIO_ID_TIMEOVER;
  // Saved at once, so a game closed during the scene comes back to it rather than to the last place.
  player.Save(true);
  RestoreScenario();
}
