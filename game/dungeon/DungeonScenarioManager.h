#pragma once
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game/data/ScenarioData.h"

class DungeonSceneHost;
class PlayerData;

// The scenes played over the dungeon screen around a boss battle (a floor's BossScenarioLabelStart and
// BossScenarioLabelEnd): rows of the same scenario table as the town's, run by a smaller interpreter that
// knows only the words of a conversation (IsSceneCommand), offers two choice buttons, and hands control
// back to its caller through an end action instead of going to a town place. Nothing of it is saved: the
// battle keeps the running label and, after a restart, starts the scene again.
//
// A scene that cannot go on (an unknown label, a word it does not know, the end of the table) is logged and
// ends as if it had reached end_talk, so the battle around it never waits for ever; the content checker
// reports such scenes in the shipped script.
class DungeonScenarioManager {
 public:
  using Row = Entity_ScenarioData::Param;
  static constexpr int MaxSelection = 4;
  static constexpr int ButtonCount = 2;
  static constexpr int MaxRowsPerChain = 10000;
  static constexpr const char* JumpNextLabel = "_next";

  // The script defaults to the shared scenario table.
  DungeonScenarioManager(DungeonSceneHost& host, PlayerData& player, const ScenarioData* script = nullptr);

  // Shows the panel and runs the scene from `label`; `action` runs once when it ends. A start while a
  // scene runs replaces the pending end action and goes on at the new label.
  void StartScenario(std::string_view label, std::function<void()> action);
  // A pressed choice button (0 or 1); a second press before the scene waits again is ignored.
  void OnClickSelection(int index);
  bool IsRunning() const { return isRunning; }

  // Whether a dungeon scene knows this word.
  static bool IsSceneCommand(std::string_view command);

  int maxRowsPerChain = MaxRowsPerChain;  // lower in fuzzing, where every stored value writes the file
  int currentScenerioId = 0;
  std::array<std::string, MaxSelection> listJunpId;
  std::array<bool, MaxSelection> isGraySlot{};  // a grey choice cannot be pressed
  int currentSelectIndex = 0;
  bool isLockButton = false;

 private:
  enum class Flow { Continue, Wait, End };
  void ExecCommand();
  Flow Run(const Row& row);
  // Goes on at a label ("_next": the row after the waiting one); false (logged) for an unknown label.
  bool GoTo(std::string_view label);
  void AddSelection(const Row& row, bool isGray);
  void ClearSelection();
  void SetUIVisible(bool isVisible);
  void End();

  DungeonSceneHost& host;
  PlayerData& player;
  const ScenarioData* script = nullptr;
  std::function<void()> callbackEnd;
  bool isRunning = false;
  bool inChain = false;
  int waitingRow = -1;
};
