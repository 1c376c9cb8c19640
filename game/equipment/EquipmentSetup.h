#pragma once

// Wires the equipment subsystem into the game: the player's parameter bonuses and carried weight come
// from the equip slots, the cursed-piece notices show as a sound and an OK dialog, and the runner gets
// `debug give equip`.
class EquipmentSetup {
 public:
  static void Install();
  // Only the links into the player state (tests that use the equipment without a screen).
  static void LinkPlayer();
};
