#pragma once

namespace engine {
class HeadlessRunner;
}

// Registers the presentation behaviours (dialogs, popups, animations, fades, bar, typing, story) and the
// story scene "EndingScene"; for the headless runner also the test scene "DialogTest" and the command
// `load-scene NAME`.
class PresentationSetup {
 public:
  static void Install();
  static void AddRunnerCommands(engine::HeadlessRunner& runner);
};
