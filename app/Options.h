#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Command-line flags of the morvantis program.
struct Options {
  bool headless = false;
  bool text = false;
  bool checkContent = false;
  bool help = false;
  bool version = false;
  bool keepGoing = false;  // --keep-going: a script goes on past failed lines
  long monkey = 0;         // --monkey INPUTS: random play headless
  std::string script;      // --script FILE ("-" = standard input)
  std::string dataDir;     // --data-dir DIR
  std::string assets;      // --assets DIR
  std::string screenshot;  // --screenshot FILE
  std::string font;        // --font PATH
  std::optional<double> after;  // --after SECONDS; none: a screenshot waits until the screen is idle
  std::optional<std::uint64_t> seed;

  // Parses argv; on a bad flag returns none and sets `error`.
  static std::optional<Options> Parse(int argc, char** argv, std::string& error);
  static const char* Usage();
  // What cannot run as asked: flags that cannot go together, an asset folder, script or font that cannot
  // be read. Empty when everything named can be used.
  std::string Check() const;
};
