#pragma once

// The interpreter's own command words: texts, choices, jumps, conditions, dice, named values, gold and
// stone costs, music, pictures, fades, the bottom bar, the back place, the clock, dungeon unlocks and
// moves between places.
class ScenarioCoreCommands {
 public:
  static void Install();
};
