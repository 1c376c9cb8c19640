#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/ScenarioData.h"
#include "game/town/ScenarioCommands.h"
#include "game/town/TownData.h"

class PlayerData;
class ScenarioHost;

// Runs the town's scripts: the rows of the scenario table, one after another, from a label. Most
// commands act and go on; a few wait for the player (a choice, a dialog, a fade, a move) and the event
// that ends the wait resumes the script. Only the label in PlayerData::currentTownPlace is saved; every
// start of the town resumes there.
//
// Rows run in a loop, never by recursion, at most MaxRowsPerChain in one go. A resume that arrives while
// rows are running (a screen that has nothing to wait for answers at once) is kept and taken up when the
// running command has handed over, so chains never nest.
class ScenarioManager {
 public:
  using Row = Entity_ScenarioData::Param;

  static constexpr int MaxSelection = 4;
  static constexpr int MaxRowsPerChain = 10000;
  static constexpr const char* JumpNextLabel = "_next";
  static constexpr const char* SCENARIO_ID_RESTART_FIRST_DAY = "Viruz";
  static constexpr const char* SCENARIO_ID_DEAD_RETURN = "ViruzDeadReturn";
  static constexpr const char* SCENARIO_ID_BAD_STATUS_RETURN = "ViruzBadStatusReturn";
  static constexpr const char* SCENARIO_ID_TIMEOVER = "ViruzTimeOver";
  static constexpr const char* SCENARIO_ID_ENDING_START = "EndingViruz";
  static constexpr const char* SCENARIO_ID_REWARD_EVENT = "RewardEvent";
  static constexpr const char* ValueDice = "_dice";
  static constexpr const char* ValueBattleWin = "_isBattleWin";
  static constexpr const char* ValueTournamentResult = "_tournament_result";

  // The script defaults to the shared scenario table.
  ScenarioManager(ScenarioHost& host, PlayerData& player, const ScenarioData* script = nullptr);

  // Takes the shared scenario table (when no script was given) and its label map.
  void GetExcelData();

  void RestoreScenario();
  void JumpScenario(std::string_view label);
  void Jump(std::string_view label);
  void SelectJump(int index);
  void BackPlace();
  void BackPlaceForDialog();
  void NextCommand();
  void ExecCommand(bool isElapseTime);

  void ResetSelectionIndex();
  bool IsInOpening() const;
  bool IsInEnding() const;
  bool IsCompare(std::string_view condition) const;

  // The row of a label; row 0, with a log, for a label the script does not define.
  int GetIdByName(std::string_view label) const;
  const Row* GetScenarioData(int index) const;
  const Row* GetScenarioData(std::string_view label) const;

  void SetResultBattleWin(bool isWin);
  void SetTournamentResult(int trophy);

  // ---- for the commands -------------------------------------------------------------------------
  ScenarioHost& Host() { return host; }
  PlayerData& Player() { return player; }
  const ScenarioData* Script() const { return script; }
  // The text of a text id name in the current language.
  static std::string Text(std::string_view name);
  // Fills the next free choice slot (or, with overwriteLast, the fourth when all are used).
  void AddSelection(const Row& row, bool isGray, bool overwriteLast);
  // Empties the choice slots, their labels and the buttons.
  void ClearChoices();
  // After a move: the next row, or the time-over scene when the thirty days are over.
  void OnArrival();
  // The thirty days are over: the bottom bar goes off and the script restores at the time-over scene.
  void ReturnFirstDayForce();
  // The place named by a move row (the street for an unknown name, logged).
  static TownData::Place PlaceOf(std::string_view name) { return TownData::GetPlace(name); }

  // ---- state ------------------------------------------------------------------------------------
  int maxRowsPerChain = MaxRowsPerChain;  // lower in fuzzing, where every stored value writes the file
  int currentScenerioId = 0;
  int backScenarioId = 0;
  int backScenarioIdForDialog = 0;
  int backupBackScenarioId = 0;
  std::array<std::string, MaxSelection> listJunpId;
  int currentSelectIndex = 0;
  bool isSkipMeet = false;
  std::string randomShopItemList;

 private:
  struct Resume {
    std::optional<int> row;  // none: go on at currentScenerioId
    bool isElapseTime = true;
  };
  void Continue(Resume resume);
  void RunChain(bool isElapseTime);

  ScenarioHost& host;
  PlayerData& player;
  const ScenarioData* script = nullptr;
  bool running_ = false;
  std::optional<Resume> pending_;
};
