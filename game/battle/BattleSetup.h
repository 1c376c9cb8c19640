#pragma once

// Wires the battle numbers into the game: the player's refreshes reach PlayerStatus (and the open status
// window), the fatigue rules get the maximum stamina, layouts may name the status window, and the
// runner gets `debug status`.
class BattleSetup {
 public:
  static void Install();
  // Only the links into the player state and the status window (tests without the runner).
  static void LinkPlayer();
};
