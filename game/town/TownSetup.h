#pragma once

// Installs the town: the scenario command words, the behaviours of its screen and its runner debug commands.
class TownSetup {
 public:
  static void Install();
};
