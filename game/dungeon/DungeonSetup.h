#pragma once

// Installs the dungeon screen: its behaviour for layouts and its runner debug commands.
class DungeonSetup {
 public:
  static void Install();
};
