#pragma once

// Installs the town screen: its behaviour for layouts and its runner debug commands.
class TownSetup {
 public:
  static void Install();
};
