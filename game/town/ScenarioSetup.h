#pragma once

// Installs the scenario command words: the interpreter's own and the town services' built so far.
class ScenarioSetup {
 public:
  // Idempotent: a word registered again replaces itself.
  static void Install();
};
