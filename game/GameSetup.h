#pragma once
#include <string>

namespace engine {
class HeadlessRunner;
}

// Wires the game into the engine: scenes, behaviours that layouts name, the text resolver, and the
// runner's game commands. The app calls Install once before the first scene.
class GameSetup {
 public:
  static void Install();
  static void AddRunnerCommands(engine::HeadlessRunner& runner);
  static const char* FirstScene();
  // Runs the content checker over the asset roots; prints problems, returns the exit status.
  static int CheckContent();
};
