#pragma once

// The random events' tester commands: `debug event KIND` starts that event (by its kind's name, such as
// Merchant or GodStatue) where the player stands, `debug chest normal|crystal|room` one of the chests.
class EventDebug {
 public:
  static void Register();
};
