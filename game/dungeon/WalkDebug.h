#pragma once

// The testers' walk: `debug walk` takes one step on the way a player who knows the floor would go (the
// shortest way to the stairs and down them; on the last floor to the boss's room, lit; past a corridor's
// event by its leave-it choice), by pressing that step's button as a tap does. `debug walk explore` goes
// first to the nearest area of the floor not yet seen, as a player clearing a floor would. Under half HP
// it rests where the area allows (or walks to the nearest place that does), as a player would before
// going on. Random events and battles come as they would; the command never fights.
class WalkDebug {
 public:
  static void Register();
};
