#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

class HeadlessRunner;

// The program's window side: opens the game in a window, or renders it offscreen into a PNG.
class SdlApp {
 public:
  struct Config {
    std::string firstScene;
    std::string screenshot;  // non-empty: render offscreen, write this PNG and exit
    std::optional<double> after;  // seconds of game time before the screenshot; none: until the screen is idle
    std::string script;      // a runner script played first (stepped clock), "" for none
    std::string font;        // --font; empty: window.cfg or the default (see FontSettings)
    std::function<void(HeadlessRunner&)> addRunnerCommands;  // the game's runner commands
  };

  // Run's answer when no real display can be opened (SDL would fall back to an invisible driver): the
  // caller plays another way, nothing has been opened.
  static constexpr int kNoDisplay = -1;

  // Returns the exit status: 0, the script's failure code, 2 when the window or the file fails, or
  // kNoDisplay. A screenshot is written even when the script fails, to show where it stopped.
  static int Run(const Config& config);
  // Plays the script (when given), then advances `after` seconds, or without `after` until the screen is
  // idle (as the runner's idle: past the opening fade); the runner's status.
  static int Prepare(const Config& config);
  static int Screenshot(const Config& config);
};

}  // namespace engine
