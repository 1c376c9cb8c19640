#pragma once
#include <functional>
#include <string>

namespace engine {

class HeadlessRunner;

// The program's window side: opens the game in a window, or renders it offscreen into a PNG.
class SdlApp {
 public:
  struct Config {
    std::string firstScene;
    std::string screenshot;  // non-empty: render offscreen, write this PNG and exit
    double after = 0.0;      // seconds of game time before the screenshot
    std::string script;      // a runner script played first (stepped clock), "" for none
    std::string font;        // --font; empty: window.cfg or the default (see FontSettings)
    std::function<void(HeadlessRunner&)> addRunnerCommands;  // the game's runner commands
  };

  // Returns the exit status: 0, the script's failure code, or 2 when the window or the file fails. A
  // screenshot is written even when the script fails, to show where it stopped.
  static int Run(const Config& config);
  // Plays the script (when given) and advances `after` seconds on the current scene; the runner's status.
  static int Prepare(const Config& config);
  static int Screenshot(const Config& config);
};

}  // namespace engine
