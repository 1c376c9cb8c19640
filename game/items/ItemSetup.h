#pragma once

// Installs the items and materials: the use controller for layouts, the curse-warding item in the
// dungeon's bad-status step, and the runner's debug commands (give item, give material, use item, bag).
class ItemSetup {
 public:
  static void Install();
  // The dungeon's seam to the curse-warding item (also done by Install; tests call it alone).
  static void LinkDungeon();
};
