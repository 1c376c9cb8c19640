#pragma once

class ContentReport;

// Content checks of the designer tables, run by `morvantis --check-content`: every table loads and has
// rows, rows parse, ids are unique per table, every id a row names exists (monsters and materials of a
// floor, a recipe's materials and product, a character's skill, a quest's objects, rewards and texts,
// a dungeon's floors 1..MaxFloor in both floor tables, tournament prizes, monster drops, text id names),
// enumeration values are in range, and the percentages that must add up to 100 do.
class TableCheck {
 public:
  static void Check(ContentReport& report);
  // Loads every table now (start-up); logs and returns false when one is missing or has no rows.
  static bool LoadAll();
  // Drops every loaded table so that the next use reads the files under the current resource roots.
  static void ResetAll();
};
