#pragma once

// The battle's tester commands: `debug battle ID[,ID,ID]` raises a normal battle against those monsters
// where the player stands; `debug battle-state` prints the running battle one fact a line.
class BattleDebug {
 public:
  static void Register();
};
