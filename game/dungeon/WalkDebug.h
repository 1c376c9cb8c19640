#pragma once

// The testers' walk: `debug walk` takes one step on the way a player who knows the floor would go (the
// shortest way to the stairs and down them; on the last floor to the boss's room, lit; past a corridor's
// event by its leave-it choice), by pressing that
// step's button as a tap does. Random events and battles come as they would; the command never fights.
class WalkDebug {
 public:
  static void Register();
};
