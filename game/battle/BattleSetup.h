#pragma once

// Wires the battle into the game: the player's refreshes reach PlayerStatus (and the open status
// window), the fatigue rules get the maximum stamina, layouts may name the status window and the battle
// screen's controllers, the dungeon's battle seams reach the battle controller, and the runner gets
// `debug status`, `debug battle` and `debug battle-state`.
class BattleSetup {
 public:
  static void Install();
  // Only the links into the player state and the status window (tests without the runner).
  static void LinkPlayer();
  // The dungeon's battle seams and the derived numbers' in-battle question.
  static void LinkBattle();
};
