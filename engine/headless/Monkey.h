#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <random>
#include <set>
#include <string>

namespace engine {

class HeadlessRunner;
class Node;

// Random play through the runner for robustness runs: seeded taps on the screen's pressable buttons
// (those pressed least on that screen first), taps at random points, drags between objects, waits. Every
// input goes through the runner's own commands and hit test, and is written as a runner line to `script`
// before it runs, so the same --seed and that script (--keep-going) replay the run exactly, up to a crash. Knows nothing of the game: screens are told
// apart by their scene and the names of their buttons.
class Monkey {
 public:
  static constexpr double kSoftLockSeconds = 120.0;

  // Every `restartEvery` inputs the run starts again at `firstScene` (the title), so every way out of it is
  // tried again, whatever the last stretch of play led into.
  Monkey(HeadlessRunner& runner, std::uint64_t seed, std::ostream& script, std::string firstScene,
         long restartEvery = 2000);

  // Plays `inputs` inputs; false on a soft lock (a screen with nothing to press and no sequence waiting on
  // time for kSoftLockSeconds of game time) or a runner error, with the reason in Failure().
  bool Run(long inputs);

  const std::string& Failure() const { return failure_; }
  long InputsDone() const { return done_; }
  // Scenes visited with the number of distinct screens seen on each.
  std::map<std::string, std::set<std::string>> Screens() const { return screens_; }
  void Report(std::ostream& out) const;

 private:
  bool Step();
  bool Execute(const std::string& line);
  bool WaitForInput();
  std::string TargetOf(Node& node);
  std::string ScreenKey();

  HeadlessRunner& runner_;
  std::mt19937_64 random_;
  std::ostream& script_;
  std::string firstScene_;
  long restartEvery_;
  std::string failure_;
  long done_ = 0;
  std::map<std::string, std::set<std::string>> screens_;
  std::map<std::string, long> presses_;  // screen + button path -> times pressed
};

}  // namespace engine
