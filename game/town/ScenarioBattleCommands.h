#pragma once
#include <optional>
#include <string_view>

// The scripted battle: `battle_start` fights one monster in a dungeon's setting and the town comes back
// at the label in Data2, with "_isBattleWin" telling how it went.
class ScenarioBattleCommands {
 public:
  static void Install();

  struct Target {
    int dungeonId = 0;
    int monsterId = 0;
  };
  // "<dungeon id>,<monster id>": exactly two whole numbers, else none.
  static std::optional<Target> ParseTarget(std::string_view data);
};
