#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/headless/HeadlessRunner.h"

// The runner's `debug WORD ARGS` commands for testers and bug reports. Each subsystem registers its own
// words at install time; the runner (scripts and text mode) dispatches them. The window offers none.
class DebugCommands {
 public:
  using Handler = std::function<engine::HeadlessRunner::Result(engine::HeadlessRunner& runner, const std::string& args)>;

  // word: the leading word or words after `debug` ("dungeon", "give equip"); the longest registered match
  // wins and gets the rest of the line. usage: one line for the command list.
  static void Register(const std::string& word, std::string usage, Handler handler);
  // Adds the `debug` command to a runner. `debug` alone lists the registered words with their usage.
  static void AddTo(engine::HeadlessRunner& runner);

  static engine::HeadlessRunner::Result Run(engine::HeadlessRunner& runner, const std::string& args);
  static std::vector<std::string> Usages();

  // Helpers for handlers.
  static engine::HeadlessRunner::Result Error(const std::string& message);
  static engine::HeadlessRunner::Result Ok();
};
